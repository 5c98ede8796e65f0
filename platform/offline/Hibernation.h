#pragma once
// Whether the Windows on a mounted drive is hibernated, read from the first
// bytes of hiberfil.sys at the root of the drive: "hibr" (hibernated, which
// is also how fast startup shuts down) or "wake" (resumed from it), in either
// case. Such a Windows resumes from the memory image it saved, over whatever
// was changed on the drive meanwhile.
#include "platform/offline/MountedDrive.h"

#include <optional>
#include <string>

namespace quorvex::offline {

// The four bytes as written ("HIBR"), or nullopt when the drive has no
// hiberfil.sys, or one that says neither.
std::optional<std::string> HibernationSignature(MountedDrive& drive);

// What the user is told about a hibernated drive, and what to do.
std::string HibernatedRefusal(const std::string& mountPoint, const std::string& signature);
std::string HibernatedScanWarning(const std::string& mountPoint, const std::string& signature);

} // namespace quorvex::offline
