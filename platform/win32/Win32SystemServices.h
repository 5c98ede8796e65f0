#pragma once
// The system services on Windows: wide Win32 calls behind the portable
// interface, UTF-8 at the boundary.
#include "engine/core/SystemServices.h"
#include "platform/win32/WinApi.h"

#include <functional>

namespace quorvex {

namespace win32 {
class HeldChains;
struct SharedHoldings;
} // namespace win32

class Win32SystemServices : public SystemServices {
  public:
    // Called in a move, a tree delete or a file write once the folders on
    // the way are checked and held, just before the change: tests try to
    // swap a folder from another process there.
    void SetPauseWhileHeld(std::function<void()> pause) { pauseWhileHeld_ = std::move(pause); }

    std::unique_ptr<Registry> CreateRegistry(RegAccess access) override;

    std::unique_ptr<ProcessSnapshot> CreateProcessSnapshot() override;
    std::string NoProcessesReason() override { return {}; }
    bool TerminateProcessById(std::uint32_t processId) override;
    void Pause(unsigned milliseconds) override;

    std::string SystemDirectory() override;
    std::string WindowsDirectory() override;
    bool FileExists(std::string_view path) override;
    bool DirectoryExists(std::string_view path) override;
    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first) override;
    ChangeResult DeleteFile(std::string_view path) override;
    ChangeResult RemoveDirectory(std::string_view path) override;
    ChangeResult DeleteTree(std::string_view path) override;
    std::string ExecutablePath() override;
    std::string FullPath(std::string_view fileName) override;

    std::string CurrentDateText() override;
    std::string CurrentTimeText() override;
    LocalTime CurrentLocalTime() override;
    UtcTime CurrentUtcTime() override;
    std::uint64_t TickCount() override;
    std::string ComputerName() override;
    ChangeResult WriteReportFile(std::string_view path, std::string_view text) override;
    ChangeResult WriteBinaryFile(std::string_view path, std::string_view bytes) override;
    std::optional<std::string> ReadBinaryFile(std::string_view path) override;
    ChangeResult ReplaceWholeFile(std::string_view path, std::string_view bytes) override;
    AppendingFileResult OpenForAppending(std::string_view path) override;
    std::string LinkedFolderOnWay(std::string_view path) override;
    ChangeResult CreateFolder(std::string_view path) override;
    ChangeResult CreatePrivateFolder(std::string_view path, std::string_view descriptor) override;
    ChangeResult SetSecurity(std::string_view path, std::string_view descriptor) override;
    SecurityReading ReadSecurity(std::string_view path) override;
    std::string RunningUserSid() override;
    ChangeResult MovePath(std::string_view from, std::string_view to) override;
    ChangeResult CopyFileVerified(std::string_view from, std::string_view to) override;
    ChangeResult DeleteAtRestart(std::string_view path) override;
    ChangeResult CancelDeleteAtRestart(std::string_view path, bool& tookOut) override;
    HeldFolderResult HoldFolder(std::string_view path) override;
    std::unique_ptr<SharedFolderHolds> ShareHeldFolders() override;
    std::string CommonAppDataDirectory() override;

  private:
    void PauseWhileHeld() {
        if (pauseWhileHeld_)
            pauseWhileHeld_();
    }

    // Lets go of every shared folder where one may stand in a change's way.
    void LetGoOfSharedFolders();
    // The chains shared folders are kept in; nullptr while none are shared.
    win32::HeldChains* Chains() const;
    // MovePath's move; sharedInWay when a shared folder refused it.
    ChangeResult MoveHeld(const std::wstring& source, const std::wstring& target,
                          bool& sharedInWay);

    win32::SharedHoldings* shared_ = nullptr; // while ShareHeldFolders' object lives
    std::function<void()> pauseWhileHeld_;
};

} // namespace quorvex
