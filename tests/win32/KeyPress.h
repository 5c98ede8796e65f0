#pragma once
// Keys pressed in the window under test as the program's message loop takes
// them, and the visible one of several controls with the same text.
#include "window/win32/NativeForm.h"

#include "WindowTestSupport.h"

namespace quorvex::testing {

// The key pressed where the focus is, then its consequences let through.
inline void PressKey(WPARAM key) {
    MSG down{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!ui::win32::NativeForm::TranslateKey(down)) {
        TranslateMessage(&down);
        DispatchMessageW(&down);
    }
    PumpMessages();
}

// Shift+Tab: the key pressed while this thread's Shift is down.
inline void PressShiftTab() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PressKey(VK_TAB);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// The visible control with the text; the pages hidden hold others like it.
inline HWND VisibleChildWithText(HWND parent, const wchar_t* text) {
    for (HWND c = FindWindowExW(parent, nullptr, nullptr, text); c;
         c = FindWindowExW(parent, c, nullptr, text))
        if (IsWindowVisible(c))
            return c;
    return nullptr;
}

} // namespace quorvex::testing
