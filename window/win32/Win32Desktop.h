#pragma once
// The desktop on Windows: sound, the shell, the screen, the message pump,
// message boxes and the file dialogs, owned by the main window once it is up.
#include "platform/win32/WinApi.h"
#include "window/controls/DesktopServices.h"

#include <string>

namespace quorvex {

class Win32Desktop : public DesktopServices {
  public:
    // The window that owns what the shell and the message boxes show.
    void SetOwnerWindow(HWND owner) { owner_ = owner; }
    // The caption of the standard error box (ShowApplicationError).
    void SetApplicationTitle(std::string title) { title_ = std::move(title); }

    void PlayWaveFile(std::string_view path) override;
    void ShellOpen(std::string_view target) override;
    int ScreenWidth() override;
    void ProcessMessages() override;
    void ShowErrorMessage(std::string_view text) override;
    void ShowApplicationError(std::string_view text) override;
    bool AskYesNo(std::string_view text) override;
    void ShowInformation(std::string_view text) override;
    std::optional<std::string> ChooseFileToOpen(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFileToSave(const FileDialogOptions& options) override;

  private:
    HWND owner_ = nullptr;
    std::string title_;
};

} // namespace quorvex
