// Program entry on Windows. Without arguments: the main window with its
// legend, progress and put-back result windows, and the message loop until
// it closes. With arguments: one run without a window (a scan, a clean or a
// backup command), told on the console.
#include "platform/win32/Console.h"
#include "platform/win32/Win32SystemServices.h"
#include "programs/quorvex/Application.h"
#include "programs/quorvex/CommandLine.h"
#include "window/main/MainForm.h"
#include "window/win32/NativeForm.h"
#include "window/win32/Win32Desktop.h"

#include <commctrl.h>

namespace {

int RunWindow(quorvex::Win32SystemServices& system) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    quorvex::ProgramState state;
    quorvex::Win32Desktop desktop;
    desktop.SetApplicationTitle(quorvex::ApplicationTitle);
    quorvex::MainForm form(state, system, desktop);
    ui::win32::NativeForm window(form);
    ui::win32::NativeForm legend(form.Legend, window.Handle());
    ui::win32::NativeForm progress(form.RemovalProgress, window.Handle());
    ui::win32::NativeForm putBackResult(form.PutBackResult, window.Handle());
    desktop.SetOwnerWindow(window.Handle());
    form.Show();
    return ui::win32::NativeForm::RunMessageLoop();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    quorvex::Win32SystemServices system;
    std::vector<std::string> args = quorvex::win32::CommandLineArguments();
    quorvex::ParsedCommandLine parsed = quorvex::ParseCommandLine(args);
    if (parsed.Line && parsed.Line->Window)
        return RunWindow(system);

    quorvex::win32::StandardStreams streams;
    quorvex::Console console{[&](std::string_view text) { streams.WriteOut(text); },
                             [&](std::string_view text) { streams.WriteErr(text); },
                             [&](std::string_view text) { streams.WriteOutUtf8(text); },
                             streams.OutIsConsole(), streams.ErrConsoleWidth()};
    if (!parsed.Line) {
        // Started without a console (a file dropped on the icon): in a box.
        return quorvex::BadCommandLine(parsed.Error, [&](std::string_view text) {
            streams.ReportError(text, quorvex::ApplicationTitle);
        });
    }
    return quorvex::RunHeadless(*parsed.Line, system, console);
}
