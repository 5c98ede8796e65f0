#include "engine/core/Utf16.h"

#include "engine/core/LittleEndian.h"

#include <algorithm>
#include <cstdio>

namespace quorvex {

std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    const std::size_t length = (lead >> 5) == 0x6    ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // A longer form than needed or a number beyond Unicode is no character:
    // an overlong "/" must not pass as one. A surrogate in three bytes is a
    // name's unpaired one, kept as it was (WTF-8).
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[length] || cp > 0x10FFFF)
        return 0;
    codePoint = cp;
    return length;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0xFFFD; // what malformed input gives, for one byte
        i += std::max<std::size_t>(DecodeUtf8(text, i, cp), 1);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

bool IsUnpairedSurrogate(std::u16string_view text, std::size_t i) {
    if (!IsSurrogate(text[i]))
        return false;
    if (IsHighSurrogate(text[i]))
        return i + 1 == text.size() || !IsSurrogate(text[i + 1]) || IsHighSurrogate(text[i + 1]);
    return i == 0 || !IsHighSurrogate(text[i - 1]);
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(text[i]) && !IsUnpairedSurrogate(text, i)) { // a pair
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, unit); // an unpaired surrogate in three bytes of its own
        }
    }
    return out;
}

std::string ShownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        if (byte(i) == 0xED && i + 2 < text.size() && byte(i + 1) >= 0xA0 &&
            (byte(i + 2) & 0xC0) == 0x80) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X",
                          0xD000 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F));
            shown += escaped;
            i += 2;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string Utf16ToBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text)
        AppendLe16(bytes, unit);
    return bytes;
}

std::u16string BytesToUtf16(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(ReadLe16(bytes, i));
    return text;
}

} // namespace quorvex
