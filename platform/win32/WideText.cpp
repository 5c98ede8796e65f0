#include "platform/win32/WideText.h"

#include "engine/core/Utf16.h"

namespace quorvex::win32 {

// The portable conversions, not the system's: they keep a name's unpaired
// surrogates (WideCharToMultiByte makes them U+FFFD, and the name would no
// longer lead back to its file or key).
std::wstring Utf8ToWide(std::string_view text) {
    std::u16string wide = Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string WideToUtf8(std::wstring_view text) {
    return Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

} // namespace quorvex::win32
