#pragma once
// Text helpers that touch only the ASCII letters, as the detection rules
// compare names: no other character changes case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

constexpr char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// The "\"-separated parts of a path, without empty ones: "\A\\B\" gives A, B.
std::vector<std::string_view> SplitPath(std::string_view path);
// The drive part of a path: "C:" for "C:\WINDOWS", "\\server\share" for a
// network path, empty otherwise.
std::string ExtractFileDrive(std::string_view path);
// The part after the last "\": "tsad.dll" for "C:\WINDOWS\tsad.dll"; the
// whole path when it has none.
std::string ExtractFileName(std::string_view path);
// The part before the last "\": "C:\WINDOWS" for "C:\WINDOWS\tsad.dll";
// empty when it has none.
std::string ExtractFileDir(std::string_view path);

// A hexadecimal digit's value; -1 for any other character.
int HexDigit(char c);
// Bytes as two lower-case hexadecimal digits each, and back; nullopt for
// text that is not such digits in pairs.
std::string HexText(std::string_view bytes);
std::optional<std::string> BytesOfHex(std::string_view text);

} // namespace quorvex
