#pragma once
// A desktop for native tests: sound, shell, screen, message pump, message
// boxes and file dialogs that record instead of acting.
#include "window/controls/DesktopServices.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::fakes {

class FakeDesktop : public DesktopServices {
  public:
    int Screen = 1024;

    // What the program asked for.
    std::vector<std::string> PlayedSounds;
    std::vector<std::string> ShellOpened;
    std::vector<std::string> ErrorMessages;     // the removal's error box
    std::vector<std::string> ApplicationErrors; // the standard error box
    std::vector<std::string> Questions;         // answered with YesAnswer
    bool YesAnswer = true;
    std::vector<std::string> Informations;
    // The file dialogs answer with these (nullopt: cancelled) and keep what they showed.
    std::optional<std::string> OpenDialogAnswer;
    std::optional<std::string> SaveDialogAnswer;
    std::vector<FileDialogOptions> DialogsShown;
    int ProcessMessagesCalls = 0;
    std::function<void()> OnProcessMessages;
    std::function<void()> OnPlayWaveFile;

    void PlayWaveFile(std::string_view path) override;
    void ShellOpen(std::string_view target) override { ShellOpened.emplace_back(target); }
    int ScreenWidth() override { return Screen; }
    void ProcessMessages() override;
    void ShowErrorMessage(std::string_view text) override { ErrorMessages.emplace_back(text); }
    void ShowApplicationError(std::string_view text) override {
        ApplicationErrors.emplace_back(text);
    }
    bool AskYesNo(std::string_view text) override {
        Questions.emplace_back(text);
        return YesAnswer;
    }
    void ShowInformation(std::string_view text) override { Informations.emplace_back(text); }
    std::optional<std::string> ChooseFileToOpen(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFileToSave(const FileDialogOptions& options) override;
};

} // namespace quorvex::fakes
