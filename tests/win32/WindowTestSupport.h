#pragma once
// What the window tests share: letting pending messages through before they
// look, and finding controls by their window text.
#include "platform/win32/WinApi.h"

namespace quorvex::testing {

inline void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline HWND ChildWithText(HWND parent, const wchar_t* text) {
    return FindWindowExW(parent, nullptr, nullptr, text);
}

} // namespace quorvex::testing
