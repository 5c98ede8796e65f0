#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

void Win32SystemServices::ShowErrorMessage(std::string_view text) {
    MessageBoxW(owner_, win32::Utf8ToWide(text).c_str(), L"Error", MB_OK | MB_ICONERROR);
}

} // namespace quorvex
