#include "platform/win32/Handles.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

bool Win32SystemServices::WriteAnsiTextFile(std::string_view path, std::string_view text) {
    std::wstring wide = win32::Utf8ToWide(text);
    std::string ansi;
    if (!wide.empty()) {
        int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
        ansi.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(),
                            size, nullptr, nullptr);
    }
    win32::FileHandle file(CreateFileW(win32::ToLongPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    return WriteFile(file.Get(), ansi.data(), static_cast<DWORD>(ansi.size()), &written, nullptr) &&
           written == ansi.size();
}

} // namespace quorvex
