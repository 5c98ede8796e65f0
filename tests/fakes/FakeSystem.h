#pragma once
// System services for native tests: a fake registry, a fake file tree, a
// watchable process list, a clock and pause that record instead of acting,
// and the fake desktop, as the Windows services have both.
#include "engine/core/SystemServices.h"
#include "fakes/FakeDesktop.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeRegistry.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvex::fakes {

struct FakeProcess {
    std::uint32_t ProcessId = 0;
    std::string ExeFile;
    bool Running = true;
    bool Protected = false; // termination fails
};

class FakeSystem : public SystemServices, public FakeDesktop {
  public:
    FakeRegistryData RegistryData;
    FakeFileSystem Files;
    std::vector<FakeProcess> Processes;
    bool SnapshotAvailable = true;
    std::string NoProcesses; // what NoProcessesReason answers

    std::string SystemDir = "C:\\WINDOWS\\SYSTEM";
    std::string WindowsDir = "C:\\WINDOWS";
    std::string ExePath = "C:\\Program Files\\Quorvex\\quorvex.exe";
    std::string DateText = "13.12.2026";
    std::string TimeText = "19:30:05";
    UtcTime Utc{2026, 12, 13, 18, 30, 5};
    std::uint64_t Ticks = 0;    // TickCount
    std::uint64_t TickStep = 0; // added to Ticks after each read
    std::string Computer = "WORKSTATION-7";

    // What the program asked for.
    std::vector<unsigned> Pauses;
    std::vector<std::uint32_t> Terminated;
    // Report files written, by path, with their bytes (Latin-1 stands for the
    // ANSI code page); paths in UnwritableFolders cannot be created.
    std::map<std::string, std::string> WrittenFiles;
    std::vector<std::string> UnwritableFolders;
    // Writes of a file's bytes (WriteReportFile, WriteBinaryFile,
    // ReplaceWholeFile, an appended record, CopyFileVerified), counted from 1 in
    // the order they come. From the FailWritesFrom-th on (0: never) each
    // fails as on a full disk: a file written in place is left empty, a file
    // replaced whole keeps what it held, an append adds the first half of its
    // bytes, a copy is not made. Folders are still made.
    int FileWrites = 0;
    int FailWritesFrom = 0;
    int FailWritesTo = 0; // the last write that fails (0: every one after FailWritesFrom)
    // Files Windows is asked to delete at its next start; whether it refuses to
    // add one or take one back.
    std::vector<std::string> DeletesAtRestart;
    bool RestartDeletesRefused = false;
    std::string CommonAppData = "C:\\ProgramData";
    // The user the program runs as, for the permissions of the backup.
    std::string UserSid = "S-1-5-21-1-2-3-1001";
    // Without: the file system keeps no Windows security, as a plain Linux
    // folder. With: an entry without a descriptor of its own has this one.
    std::optional<std::string> DefaultDescriptor = OrdinaryDescriptor();
    // An administrator's folder as Windows makes one: Administrators own it,
    // SYSTEM and Administrators have full control, Users may read, all of it
    // inherited from the folder above.
    static std::string OrdinaryDescriptor();
    LocalTime Now{2026, 12, 13, 19, 30, 5};
    int ClockReads = 0;
    std::function<void(std::string_view pattern)> OnFindFirst;
    // Called whenever a folder has just been held (HoldFolder).
    std::function<void()> OnHoldFolder;
    // Registry changes held back until committed, as the hive files of an
    // installation that is not running hold them: when set, a commit is
    // this (which may drop the changes and answer why).
    std::function<ChangeResult(const std::function<ChangeResult(const std::string&)>& keepOriginal)>
        OnCommitRegistryChanges;

    FakeProcess& AddProcess(std::string exeFile);

    std::unique_ptr<Registry> CreateRegistry(RegAccess access) override;
    ChangeResult CommitRegistryChanges(
        const std::function<ChangeResult(const std::string& file)>& keepOriginal) override {
        return OnCommitRegistryChanges ? OnCommitRegistryChanges(keepOriginal)
                                       : ChangeResult::Done();
    }
    std::unique_ptr<ProcessSnapshot> CreateProcessSnapshot() override;
    std::string NoProcessesReason() override { return NoProcesses; }
    bool TerminateProcessById(std::uint32_t processId) override;
    void Pause(unsigned milliseconds) override { Pauses.push_back(milliseconds); }
    std::string SystemDirectory() override { return SystemDir; }
    std::string WindowsDirectory() override { return WindowsDir; }
    bool FileExists(std::string_view path) override;
    bool DirectoryExists(std::string_view path) override;
    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first) override {
        if (OnFindFirst)
            OnFindFirst(pattern);
        return Files.FindFirst(pattern, first);
    }
    ChangeResult DeleteFile(std::string_view path) override { return Files.DeleteFile(path); }
    ChangeResult RemoveDirectory(std::string_view path) override {
        return Files.RemoveDirectory(path);
    }
    ChangeResult DeleteTree(std::string_view path) override { return Files.DeleteTree(path); }
    std::string ExecutablePath() override { return ExePath; }
    std::string FullPath(std::string_view fileName) override;
    std::string CurrentDateText() override;
    std::string CurrentTimeText() override;
    UtcTime CurrentUtcTime() override { return Utc; }
    std::uint64_t TickCount() override { return std::exchange(Ticks, Ticks + TickStep); }
    std::string ComputerName() override { return Computer; }
    ChangeResult WriteReportFile(std::string_view path, std::string_view text) override;
    ChangeResult WriteBinaryFile(std::string_view path, std::string_view bytes) override;
    std::optional<std::string> ReadBinaryFile(std::string_view path) override;
    ChangeResult ReplaceWholeFile(std::string_view path, std::string_view bytes) override;
    AppendingFileResult OpenForAppending(std::string_view path) override;
    // A record added at the end of a file opened for appending.
    ChangeResult Append(std::string_view path, std::string_view bytes);
    // A folder of Files with AttrReparsePoint is a link.
    std::string LinkedFolderOnWay(std::string_view path) override;
    ChangeResult CreateFolder(std::string_view path) override;
    ChangeResult CreatePrivateFolder(std::string_view path, std::string_view descriptor) override;
    ChangeResult SetSecurity(std::string_view path, std::string_view descriptor) override;
    SecurityReading ReadSecurity(std::string_view path) override;
    std::string RunningUserSid() override { return UserSid; }
    ChangeResult MovePath(std::string_view from, std::string_view to) override {
        return Files.Move(from, to);
    }
    ChangeResult CopyFileVerified(std::string_view from, std::string_view to) override;
    ChangeResult DeleteAtRestart(std::string_view path) override;
    ChangeResult CancelDeleteAtRestart(std::string_view path, bool& tookOut) override;
    HeldFolderResult HoldFolder(std::string_view path) override;
    // How a node's security reads: its own descriptor, else the default one.
    SecurityReading SecurityOf(const FakeNode& node) const;
    std::string CommonAppDataDirectory() override { return CommonAppData; }
    LocalTime CurrentLocalTime() override { return Now; }

  private:
    // Not under an unwritable folder, nor behind a folder link.
    bool Writable(std::string_view path);
    // Counts one write of a file's bytes; true when the disk is full for it.
    bool DiskFull();
    std::uint32_t nextPid_ = 100;
};

} // namespace quorvex::fakes
