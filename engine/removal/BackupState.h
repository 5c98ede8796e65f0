#pragma once
// What the backups list tells of a backup besides its items: the bytes it
// takes, and when it was last put back. A put back records its moment in a
// file of its own in the backup, replaced whole, so that a kill leaves the
// record before or after, never one cut short.
#include "engine/core/SystemServices.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

// Its text is the put back's MomentText.
constexpr std::string_view PutBackRecordName = "put back.txt";

// The moment the backup's record gives, as it gives it; empty when there is
// none, or one that someone else could have written.
std::string PutBackMoment(HeldFolder& backup, std::string_view runningUserSid);

// The bytes of every file in the folder and below it; a link is neither
// entered nor counted.
std::uint64_t BytesWithin(HeldFolder& folder);
// A size as Windows shows one: "512 bytes", "1.50 KB", "12.3 KB", "0.97 MB",
// three figures, cut rather than rounded.
std::string SizeText(std::uint64_t bytes);

} // namespace quorvex
