#pragma once
// Limits no honest catalogue reaches; past them a catalogue is refused with
// the limit's number rather than met with memory.
#include <cstddef>

namespace quorvex {

inline constexpr std::size_t MaxLines = 2'000'000;
inline constexpr std::size_t MaxRules = 1'000'000;
inline constexpr std::size_t MaxFamilies = 250; // a rule's family is one byte
inline constexpr std::size_t MaxLineBytes = 4096;
inline constexpr std::size_t MaxIdBytes = 64;
inline constexpr std::size_t MaxNameBytes = 255; // a file or key name
inline constexpr std::size_t MaxKeyPathBytes = 1024;
inline constexpr std::size_t MaxTextBytes = 1024;       // texts, labels, log lines
inline constexpr std::size_t MaxErrors = 100;           // then reading stops
inline constexpr std::size_t MaxFileBytes = 256u << 20; // a catalogue file, read whole

} // namespace quorvex
