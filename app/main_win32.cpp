// Program entry on Windows: one main window with native peers, then the
// message loop until it closes.
#include "app/MainForm.h"
#include "platform/win32/Win32SystemServices.h"
#include "ui/win32/NativeForm.h"

#include "platform/win32/WinApi.h"
#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    quorvex::Win32SystemServices system;
    quorvex::ProgramState state;
    quorvex::TForm1 form(state, system);
    ui::win32::NativeForm window(form);
    system.SetOwnerWindow(window.Handle());
    form.Show();
    return ui::win32::NativeForm::RunMessageLoop();
}
