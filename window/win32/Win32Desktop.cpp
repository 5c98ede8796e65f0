#include "window/win32/Win32Desktop.h"

namespace quorvex {

int Win32Desktop::ScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

void Win32Desktop::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Taken out of the queue here, so put back for the main loop to end on.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace quorvex
