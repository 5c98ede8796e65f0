#include "engine/core/UnicodeCase.h"

#include "engine/core/Text.h"
#include "engine/core/Utf16.h"

#include <algorithm>

namespace quorvex {

extern const UpperRun UpperRuns[];
extern const std::size_t UpperRunCount;

namespace {

// The length of the well-formed two- or three-byte sequence at text[i]
// (one character below U+10000), else 0; its code unit in unit.
std::size_t BmpSequence(std::string_view text, std::size_t i, char16_t& unit) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const std::size_t length = (byte(i) >> 5) == 0x6 ? 2 : (byte(i) >> 4) == 0xE ? 3 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    char32_t point = byte(i) & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    if (point < (length == 2 ? 0x80u : 0x800u))
        return 0; // a longer form than needed is no character
    unit = static_cast<char16_t>(point);
    return length;
}

} // namespace

bool IsAsciiText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char16_t UpperCodeUnit(char16_t unit) {
    const UpperRun* end = UpperRuns + UpperRunCount;
    // The last run starting at or before unit.
    const UpperRun* run = std::upper_bound(
        UpperRuns, end, unit, [](char16_t u, const UpperRun& r) { return u < r.First; });
    if (run == UpperRuns)
        return unit;
    --run;
    if (unit > run->Last || (unit - run->First) % run->Step != 0)
        return unit;
    return static_cast<char16_t>(unit + run->Delta);
}

std::string UnicodeUpper(std::string_view text) {
    if (IsAsciiText(text))
        return AsciiUpper(text);
    std::string upper;
    upper.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char16_t unit = 0;
        if (const std::size_t length = BmpSequence(text, i, unit); length != 0) {
            AppendUtf8(upper, UpperCodeUnit(unit));
            i += length;
        } else {
            const char c = text[i++];
            upper += UpperAscii(c);
        }
    }
    return upper;
}

bool SameTextUnicode(std::string_view a, std::string_view b) {
    if (IsAsciiText(a) && IsAsciiText(b))
        return SameTextAscii(a, b);
    return UnicodeUpper(a) == UnicodeUpper(b);
}

} // namespace quorvex
