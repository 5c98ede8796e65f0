#include "platform/offline/OfflineSystemServices.h"

#include "engine/core/PendingRenames.h"
#include "engine/core/RegistryTypeCodes.h"
#include "platform/offline/EntrySecurity.h"
#include "platform/offline/ErrnoReason.h"
#include "platform/offline/MountedHeldFolder.h"
#include "platform/offline/OfflineRegistry.h"
#include "platform/offline/OpenFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvex::offline {

namespace {

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string Now(const char* format) {
    const std::tm local = LocalNow();
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &local));
}

} // namespace

std::unique_ptr<Registry> OfflineSystemServices::CreateRegistry(RegAccess access) {
    return std::make_unique<OfflineRegistry>(RegistryView(installation_, profile_), access);
}

ChangeResult OfflineSystemServices::CommitRegistryChanges(
    const std::function<ChangeResult(const std::string& file)>& keepOriginal) {
    const std::vector<UnsavedHive> unsaved = CommitChangedHives(installation_, keepOriginal);
    return unsaved.empty() ? ChangeResult::Done() : unsaved.front().Why;
}

ChangeResult OfflineSystemServices::CancelDeleteAtRestart(std::string_view path, bool& tookOut) {
    tookOut = false;
    Hive* system = installation_.System.get();
    if (!system)
        return ChangeResult::Done(); // no list without the hive
    // The control set Windows starts with; CurrentControlSet is only its
    // name at run time.
    const std::optional<std::uint32_t> current = system->Dword({"Select"}, "Current");
    if (!current)
        return ChangeResult::Failed(SurvivalReason::Other); // no Windows starts so
    char controlSet[24];
    std::snprintf(controlSet, sizeof controlSet, "ControlSet%03u", *current);
    const hive_node_h session =
        system->Find(system->Root(), {controlSet, "Control", "Session Manager"});
    const hive_value_h value = session ? system->Value(session, PendingRenamesValue) : 0;
    if (!value)
        return ChangeResult::Done(); // nothing waits for a start
    const std::optional<HiveValueData> pending = system->Data(value);
    // As the running Windows names it: a full local path after "\??\".
    const std::optional<std::string> kept =
        pending && pending->Type == RegMultiSz
            ? WithoutDeletionOf(pending->Bytes, "\\??\\" + std::string(path))
            : std::nullopt;
    // A list in a form not known here is not rewritten.
    if (!kept)
        return ChangeResult::Failed(SurvivalReason::Other);
    if (*kept == pending->Bytes)
        return ChangeResult::Done();
    ChangeResult changed =
        kept->empty() ? system->DeleteValue(session, PendingRenamesValue)
                      : system->SetValue(session, PendingRenamesValue, RegMultiSz,
                                         std::vector<std::uint8_t>(kept->begin(), kept->end()));
    if (changed)
        changed = system->Save();
    if (!changed)
        system->DropChanges();
    tookOut = static_cast<bool>(changed);
    return changed;
}

std::string OfflineSystemServices::NoProcessesReason() {
    return "The installation is not running: there are no processes to look at.";
}

void OfflineSystemServices::Pause(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool OfflineSystemServices::FileExists(std::string_view path) {
    return installation_.Drive->FileExists(path);
}

bool OfflineSystemServices::DirectoryExists(std::string_view path) {
    return installation_.Drive->DirectoryExists(path);
}

std::unique_ptr<FileFind> OfflineSystemServices::FindFirst(std::string_view pattern,
                                                           FindData& first) {
    return installation_.Drive->FindFirst(pattern, first);
}

ChangeResult OfflineSystemServices::DeleteFile(std::string_view path) {
    return ResultOf(installation_.Drive->DeleteFile(path));
}

ChangeResult OfflineSystemServices::RemoveDirectory(std::string_view path) {
    return ResultOf(installation_.Drive->RemoveDirectory(path));
}

ChangeResult OfflineSystemServices::DeleteTree(std::string_view path) {
    return ResultOf(installation_.Drive->DeleteTree(path));
}

ChangeResult OfflineSystemServices::WriteBinaryFile(std::string_view path, std::string_view bytes) {
    return ResultOf(installation_.Drive->WriteFile(path, bytes));
}

std::optional<std::string> OfflineSystemServices::ReadBinaryFile(std::string_view path) {
    return installation_.Drive->ReadFile(path);
}

ChangeResult OfflineSystemServices::CreateFolder(std::string_view path) {
    return ResultOf(installation_.Drive->CreateFolder(path));
}

ChangeResult OfflineSystemServices::MovePath(std::string_view from, std::string_view to) {
    if (Outcome moved = installation_.Drive->Move(from, to); !moved)
        return moved.Error() == ELOOP ? ChangeResult::Failed(SurvivalReason::LinkNotRemovable,
                                                             SystemError::Errno(moved.Error()))
                                      : FailureOf(moved.Error());
    return ChangeResult::Done();
}

ChangeResult OfflineSystemServices::ReplaceWholeFile(std::string_view path,
                                                     std::string_view bytes) {
    return ResultOf(installation_.Drive->ReplaceWholeFile(path, bytes));
}

namespace {

class MountedAppendingFile : public AppendingFile {
  public:
    explicit MountedAppendingFile(UniqueFd file) : file_(std::move(file)) {}
    ChangeResult Append(std::string_view bytes) override {
        return ResultOf(WriteAllFlushed(file_.Get(), bytes));
    }

  private:
    UniqueFd file_;
};

} // namespace

AppendingFileResult OfflineSystemServices::OpenForAppending(std::string_view path) {
    OrErrno<UniqueFd> file = installation_.Drive->OpenForAppending(path);
    if (!file)
        return {nullptr, ResultOf(Errno{file.Error()})};
    return {std::make_unique<MountedAppendingFile>(std::move(*file))};
}

ChangeResult OfflineSystemServices::CreatePrivateFolder(std::string_view path,
                                                        std::string_view descriptor) {
    return ResultOf(installation_.Drive->CreatePrivateFolder(path, std::string(descriptor)));
}

ChangeResult OfflineSystemServices::SetSecurity(std::string_view path,
                                                std::string_view descriptor) {
    return ResultOf(installation_.Drive->SetSecurity(path, std::string(descriptor)));
}

SecurityReading OfflineSystemServices::ReadSecurity(std::string_view path) {
    MountedDrive& drive = *installation_.Drive;
    SecurityReading reading;
    OrErrno<MountedDrive::OpenedEntry> entry = drive.OpenEntry(path);
    if (!entry)
        return reading;
    const mode_t mode = entry->Status.st_mode;
    reading.Directory = S_ISDIR(mode);
    // A link, or a folder where another file system is mounted.
    reading.ReparsePoint = S_ISLNK(mode) || entry->OtherFileSystem;
    if (!entry->Fd) {
        reading.Status = SecurityReading::State::Unreadable;
        return reading;
    }
    return EntrySecurity(entry->Fd.Get(), entry->Status);
}

HeldFolderResult OfflineSystemServices::HoldFolder(std::string_view path) {
    return shared_ ? shared_->Hold(path) : MountedHeldFolder::Hold(*installation_.Drive, path);
}

std::unique_ptr<SharedFolderHolds> OfflineSystemServices::ShareHeldFolders() {
    if (shared_) // already shared: the outer sharing goes on
        return std::make_unique<SharedFolderHolds>();
    return std::make_unique<MountedSharedHolds>(*installation_.Drive, shared_);
}

ChangeResult OfflineSystemServices::CopyFileVerified(std::string_view from, std::string_view to) {
    // A copy never replaces, and no half copy gets the name.
    return ResultOf(installation_.Drive->CopyVerified(from, to));
}

std::string OfflineSystemServices::ExecutablePath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string OfflineSystemServices::CurrentDateText() {
    return Now("%Y-%m-%d");
}

std::string OfflineSystemServices::CurrentTimeText() {
    return Now("%H:%M:%S");
}

LocalTime OfflineSystemServices::CurrentLocalTime() {
    const std::tm now = LocalNow();
    return {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
}

UtcTime OfflineSystemServices::CurrentUtcTime() {
    const std::time_t seconds = std::time(nullptr);
    std::tm now{};
    gmtime_r(&seconds, &now);
    return {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
}

std::uint64_t OfflineSystemServices::TickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

std::string OfflineSystemServices::ComputerName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

} // namespace quorvex::offline
