#pragma once
// Limits no registry Windows wrote reaches, and a hostile hive easily
// passes: the work on a key tree ends there with the reason, instead of
// running out of time or memory. Windows itself nests keys at most 512
// levels deep and names a key in at most 255 UTF-16 units.
#include <cstddef>
#include <string_view>

namespace quorvex {

constexpr std::size_t MaxKeyDepth = 512;
constexpr std::size_t MaxKeyNameUnits = 255;
// Sub-keys of one key: a machine's CLSID key holds some tens of thousands.
constexpr std::size_t MaxSubKeys = 1'000'000;
// Keys and bytes (names and data) a backup takes for one finding: the keys
// of spyware are a few dozen.
constexpr std::size_t MaxKeysPerFinding = 10'000;
constexpr std::size_t MaxBytesPerFinding = 16 * 1024 * 1024;

// A key name a path can carry: an empty one names its parent again, one
// with a backslash another key. Windows makes neither.
inline bool KeyNameFitsPath(std::string_view name) {
    return !name.empty() && name.find('\\') == std::string_view::npos;
}

} // namespace quorvex
