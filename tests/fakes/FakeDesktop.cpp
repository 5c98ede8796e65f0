#include "fakes/FakeDesktop.h"

namespace quorvex::fakes {

void FakeDesktop::PlayWaveFile(std::string_view path) {
    PlayedSounds.emplace_back(path);
    if (OnPlayWaveFile)
        OnPlayWaveFile();
}

void FakeDesktop::ProcessMessages() {
    ++ProcessMessagesCalls;
    if (OnProcessMessages)
        OnProcessMessages();
}

std::optional<std::string> FakeDesktop::ChooseFileToOpen(const FileDialogOptions& options) {
    DialogsShown.push_back(options);
    return OpenDialogAnswer;
}

std::optional<std::string> FakeDesktop::ChooseFileToSave(const FileDialogOptions& options) {
    DialogsShown.push_back(options);
    if (!SaveDialogAnswer)
        return std::nullopt;
    // The dialog adds the default extension to a name typed without one.
    std::string path = *SaveDialogAnswer;
    std::size_t name = path.find_last_of('\\');
    if (path.find('.', name == std::string::npos ? 0 : name) == std::string::npos)
        path.append(".").append(options.DefaultExt);
    return path;
}

} // namespace quorvex::fakes
