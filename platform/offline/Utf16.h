#pragma once
// Registry text is UTF-16LE in a hive; the core speaks UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::offline {

// Up to the first NUL character, if the data holds one; an odd last byte is
// dropped, a lone surrogate is kept as Utf16ToUtf8 keeps it (WTF-8), so the
// name still leads back to its key.
std::string Utf16LeToUtf8(const char* data, std::size_t size);

// The text and a terminating NUL, as Windows stores a string value.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text);

} // namespace quorvex::offline
