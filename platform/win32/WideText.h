#pragma once
// UTF-8 in the portable code, UTF-16 at the Win32 calls.
#include <string>
#include <string_view>

namespace quorvex::win32 {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

} // namespace quorvex::win32
