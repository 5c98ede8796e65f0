#pragma once
// The system services for a Windows installation mounted on Linux: its
// registry from its hive files, its files below the mount point, and no
// processes, since the installation is not running.
#include "engine/core/SystemServices.h"
#include "platform/offline/Installation.h"
#include "platform/offline/MountedSharedHolds.h"

#include <functional>
#include <optional>

namespace quorvex::offline {

class OfflineSystemServices : public SystemServices {
  public:
    explicit OfflineSystemServices(Installation& installation) : installation_(installation) {}

    // Whose registry the access objects made from now on show: the
    // machine's, or one profile's (an index into the installation's profiles).
    void ViewMachine() { profile_.reset(); }
    void ViewProfile(std::size_t index) { profile_ = index; }

    std::unique_ptr<Registry> CreateRegistry(RegAccess access) override;
    // Saves the changed hives, each after keepOriginal took its file.
    ChangeResult CommitRegistryChanges(
        const std::function<ChangeResult(const std::string& file)>& keepOriginal) override;

    std::unique_ptr<ProcessSnapshot> CreateProcessSnapshot() override { return nullptr; }
    std::string NoProcessesReason() override;
    bool TerminateProcessById(std::uint32_t) override { return false; }
    void Pause(unsigned milliseconds) override;

    std::string SystemDirectory() override { return installation_.SystemDir; }
    std::string WindowsDirectory() override { return installation_.WindowsDir; }
    bool FileExists(std::string_view path) override;
    bool DirectoryExists(std::string_view path) override;
    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first) override;
    ChangeResult DeleteFile(std::string_view path) override;
    ChangeResult RemoveDirectory(std::string_view path) override;
    ChangeResult DeleteTree(std::string_view path) override;
    // The program writes its report itself, on the Linux side.
    ChangeResult WriteReportFile(std::string_view, std::string_view) override {
        return ChangeResult::Failed(SurvivalReason::Other);
    }
    ChangeResult WriteBinaryFile(std::string_view path, std::string_view bytes) override;
    std::optional<std::string> ReadBinaryFile(std::string_view path) override;
    ChangeResult ReplaceWholeFile(std::string_view path, std::string_view bytes) override;
    AppendingFileResult OpenForAppending(std::string_view path) override;
    ChangeResult CreateFolder(std::string_view path) override;
    // NTFS permissions where the mount shows them (NtfsSecurity.h); on any
    // other file system a plain folder, and readings that say none are kept.
    ChangeResult CreatePrivateFolder(std::string_view path, std::string_view descriptor) override;
    ChangeResult SetSecurity(std::string_view path, std::string_view descriptor) override;
    SecurityReading ReadSecurity(std::string_view path) override;
    // No Windows user runs on an installation that is not running.
    std::string RunningUserSid() override { return {}; }
    ChangeResult MovePath(std::string_view from, std::string_view to) override;
    ChangeResult CopyFileVerified(std::string_view from, std::string_view to) override;
    // Nothing runs on the installation, so nothing holds a file: what cannot
    // be deleted now cannot be deleted at a restart either.
    ChangeResult DeleteAtRestart(std::string_view) override {
        return ChangeResult::Failed(SurvivalReason::Other);
    }
    // One the running Windows was asked for, from the list in its SYSTEM
    // hive, which is saved at once.
    ChangeResult CancelDeleteAtRestart(std::string_view path, bool& tookOut) override;
    HeldFolderResult HoldFolder(std::string_view path) override;
    std::unique_ptr<SharedFolderHolds> ShareHeldFolders() override;
    std::string CommonAppDataDirectory() override { return installation_.CommonAppData; }
    std::string ExecutablePath() override;
    std::string FullPath(std::string_view fileName) override { return std::string(fileName); }

    std::string CurrentDateText() override; // 2026-12-13
    std::string CurrentTimeText() override; // 19:30:05
    LocalTime CurrentLocalTime() override;
    UtcTime CurrentUtcTime() override;
    std::uint64_t TickCount() override;
    // The Linux machine the installation is mounted on.
    std::string ComputerName() override;

  private:
    Installation& installation_;
    std::optional<std::size_t> profile_;
    MountedSharedHolds* shared_ = nullptr; // while ShareHeldFolders' object lives
};

} // namespace quorvex::offline
