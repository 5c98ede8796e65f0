#pragma once
// What the window takes from the desktop it runs on, one interface beside
// its controls; no other program has a desktop.
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

// What a file dialog shows: one filter entry, a proposed name and the
// extension added to a name typed without one.
struct FileDialogOptions {
    std::string Title;
    std::string FilterName;
    std::string Pattern;
    std::string FileName;
    std::string DefaultExt; // without the dot
};

// The desktop a window program runs on: sound, the shell, the screen, the
// message pump, message boxes and file dialogs.
class DesktopServices {
  public:
    virtual ~DesktopServices() = default;
    // Returns when the sound has ended.
    virtual void PlayWaveFile(std::string_view path) = 0;
    virtual void ShellOpen(std::string_view target) = 0;
    virtual int ScreenWidth() = 0;
    // Lets the window handle its pending messages.
    virtual void ProcessMessages() = 0;
    // A modal error message with one OK button, captioned "Error".
    virtual void ShowErrorMessage(std::string_view text) = 0;
    // The application's own error box, which the settings and the
    // report show when the registry or a file fails: on the desktop it is
    // captioned with the application's title; elsewhere it is the error
    // message above.
    virtual void ShowApplicationError(std::string_view text) { ShowErrorMessage(text); }
    // A question with the buttons Yes and No, captioned with the application's
    // title: true for Yes.
    virtual bool AskYesNo(std::string_view text) = 0;
    // A message with one OK button, captioned with the application's title.
    virtual void ShowInformation(std::string_view text) = 0;
    // The open and save dialogs: the chosen full path, nullopt when cancelled.
    // The save dialog replaces an existing file without asking.
    virtual std::optional<std::string> ChooseFileToOpen(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> ChooseFileToSave(const FileDialogOptions& options) = 0;
};

} // namespace quorvex
