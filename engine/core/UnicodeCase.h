#pragma once
// Names compared as Windows compares them on NTFS: without regard to case,
// each UTF-16 code unit by the simple upper-case mapping of Unicode (NTFS
// keeps that mapping as its $UpCase table). Characters beyond the first
// 65,536 are two code units that map to themselves, and so does anything
// that is not well-formed UTF-8 (a Linux name can be any bytes): such bytes
// compare only with themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

// Every code unit from First to Last (every other one when Step is 2) maps
// to itself plus Delta; generated, see engine/core/UnicodeUpperTable.cpp.
struct UpperRun {
    std::uint16_t First;
    std::uint16_t Last;
    std::int32_t Delta;
    std::uint8_t Step;
};

bool IsAsciiText(std::string_view text);
char16_t UpperCodeUnit(char16_t unit);
std::string UnicodeUpper(std::string_view text);
bool SameTextUnicode(std::string_view a, std::string_view b);

} // namespace quorvex
