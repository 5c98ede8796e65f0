#pragma once
// The system services of a run without a window: everything as on the
// desktop, except that no sound plays, no dialog is shown and error messages
// go to standard error.
#include "core/SystemServices.h"

#include <functional>

namespace quorvex {

class HeadlessServices : public SystemServices {
  public:
    HeadlessServices(SystemServices& inner, std::function<void(std::string_view)> writeError)
        : inner_(inner), writeError_(std::move(writeError)) {}

    // Called where a window would be repainted or let its messages through:
    // each folder listed and each folder of the known-file examination.
    std::function<void()> OnProgress;

    std::unique_ptr<Registry> CreateRegistry(RegAccess access) override {
        return inner_.CreateRegistry(access);
    }
    bool CommitRegistryChanges(
        const std::function<bool(const std::string& file)>& keepOriginal) override {
        return inner_.CommitRegistryChanges(keepOriginal);
    }
    std::unique_ptr<ProcessSnapshot> CreateProcessSnapshot() override {
        return inner_.CreateProcessSnapshot();
    }
    std::string NoProcessesReason() override { return inner_.NoProcessesReason(); }
    bool TerminateProcessById(std::uint32_t id) override { return inner_.TerminateProcessById(id); }
    void Pause(unsigned milliseconds) override { inner_.Pause(milliseconds); }
    std::string SystemDirectory() override { return inner_.SystemDirectory(); }
    std::string WindowsDirectory() override { return inner_.WindowsDirectory(); }
    bool FileExists(std::string_view path) override { return inner_.FileExists(path); }
    bool DirectoryExists(std::string_view path) override { return inner_.DirectoryExists(path); }
    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first) override {
        if (OnProgress)
            OnProgress();
        return inner_.FindFirst(pattern, first);
    }
    bool DeleteFile(std::string_view path) override { return inner_.DeleteFile(path); }
    bool ClearProtectingAttributes(std::string_view path) override {
        return inner_.ClearProtectingAttributes(path);
    }
    bool RemoveDirectory(std::string_view path) override { return inner_.RemoveDirectory(path); }
    bool DeleteTree(std::string_view path) override { return inner_.DeleteTree(path); }
    bool WriteReportFile(std::string_view path, std::string_view text) override {
        return inner_.WriteReportFile(path, text);
    }
    bool WriteBinaryFile(std::string_view path, std::string_view bytes) override {
        return inner_.WriteBinaryFile(path, bytes);
    }
    std::optional<std::string> ReadBinaryFile(std::string_view path) override {
        return inner_.ReadBinaryFile(path);
    }
    bool CreateFolder(std::string_view path) override { return inner_.CreateFolder(path); }
    ChangeResult ReplaceWholeFile(std::string_view path, std::string_view bytes) override {
        return inner_.ReplaceWholeFile(path, bytes);
    }
    bool CreatePrivateFolder(std::string_view path, std::string_view descriptor) override {
        return inner_.CreatePrivateFolder(path, descriptor);
    }
    SurvivalReason FolderFailure() override { return inner_.FolderFailure(); }
    std::string RetryAdvice() override { return inner_.RetryAdvice(); }
    bool SetFolderSecurity(std::string_view path, std::string_view descriptor) override {
        return inner_.SetFolderSecurity(path, descriptor);
    }
    SecurityReading ReadSecurity(std::string_view path) override {
        return inner_.ReadSecurity(path);
    }
    std::string RunningUserSid() override { return inner_.RunningUserSid(); }
    ChangeResult MovePath(std::string_view from, std::string_view to) override {
        return inner_.MovePath(from, to);
    }
    ChangeResult CopyFileVerified(std::string_view from, std::string_view to) override {
        return inner_.CopyFileVerified(from, to);
    }
    ChangeResult DeleteAtRestart(std::string_view path) override {
        return inner_.DeleteAtRestart(path);
    }
    std::string CommonAppDataDirectory() override { return inner_.CommonAppDataDirectory(); }
    std::string RestoreCommand(std::string_view backupFolder) override {
        return inner_.RestoreCommand(backupFolder);
    }
    std::string ExecutablePath() override { return inner_.ExecutablePath(); }
    std::string FullPath(std::string_view fileName) override { return inner_.FullPath(fileName); }
    std::string CurrentDateText() override { return inner_.CurrentDateText(); }
    std::string CurrentTimeText() override { return inner_.CurrentTimeText(); }
    LocalTime CurrentLocalTime() override { return inner_.CurrentLocalTime(); }
    UtcTime CurrentUtcTime() override { return inner_.CurrentUtcTime(); }
    std::uint64_t TickCount() override { return inner_.TickCount(); }
    std::string ComputerName() override { return inner_.ComputerName(); }
    int ScreenWidth() override { return inner_.ScreenWidth(); }

    void PlayWaveFile(std::string_view) override {}
    void ShellOpen(std::string_view) override {}
    void ProcessMessages() override {
        if (OnProgress)
            OnProgress();
    }
    void ShowErrorMessage(std::string_view text) override { writeError_(text); }
    std::optional<std::string> ChooseFileToOpen(const FileDialogOptions&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileToSave(const FileDialogOptions&) override {
        return std::nullopt;
    }

  private:
    SystemServices& inner_;
    std::function<void(std::string_view)> writeError_;
};

} // namespace quorvex
