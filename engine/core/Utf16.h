#pragma once
// UTF-8 and UTF-16 without the operating system, for the registry file of the
// backup (UTF-16LE, as regedit writes it) and the fakes.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

// Windows lets a file or key name hold any 16-bit units, unpaired
// surrogates too. Such a unit is kept in the three bytes UTF-8 would give
// it (WTF-8), so that the name leads back to the item; malformed UTF-8
// becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
constexpr bool IsSurrogate(char32_t code) {
    return code >= 0xD800 && code < 0xE000;
}
constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
// Whether text[i] is a surrogate without its partner: a high one not
// followed by a low one, a low one not following a high one.
bool IsUnpairedSurrogate(std::u16string_view text, std::size_t i);
// The length of the UTF-8 sequence at text[i], its code point in
// codePoint; 0 when the bytes there are malformed (a stray or cut-short
// sequence, a longer form than needed, a number beyond Unicode), codePoint
// then untouched. A surrogate's three bytes pass (WTF-8).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint);
// Appends a code point (or a lone surrogate) in UTF-8's bytes.
void AppendUtf8(std::string& out, char32_t codePoint);
// The text as it is shown (log, report, JSON, messages): an unpaired
// surrogate as "\uD800", everything else as it is.
std::string ShownText(std::string_view text);

// Little-endian bytes and back; an odd last byte is dropped.
std::string Utf16ToBytes(std::u16string_view text);
std::u16string BytesToUtf16(std::string_view bytes);

} // namespace quorvex
