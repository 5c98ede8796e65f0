#include "platform/offline/OfflineSystemServices.h"

#include "core/Text.h"
#include "platform/offline/NtfsSecurity.h"
#include "platform/offline/OfflineRegistry.h"

#include <cerrno>
#include <chrono>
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

// One word for a POSIX shell, whatever the path holds ($, `, spaces, ').
std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

SurvivalReason ReasonOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SurvivalReason::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return SurvivalReason::DiskFull;
    default:
        return SurvivalReason::Other;
    }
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

bool OfflineSystemServices::CommitRegistryChanges(
    const std::function<bool(const std::string& file)>& keepOriginal) {
    return CommitChangedHives(installation_, keepOriginal).empty();
}

std::string OfflineSystemServices::RetryAdvice() {
    return "Nothing on this drive is in use: remedy what each item names (a full disk, a "
           "read-only mount, missing permissions), then run quorvex-offline --clean again.";
}

std::string OfflineSystemServices::RestoreCommand(std::string_view backupFolder) {
    // Absolute, so that the command works from any folder.
    auto absolute = [](const std::string& path) {
        std::error_code error;
        std::filesystem::path full = std::filesystem::absolute(path, error);
        return error ? path : full.lexically_normal().string();
    };
    std::string folder =
        installation_.Drive->LocalPath(backupFolder).value_or(std::string(backupFolder));
    return "quorvex-offline --restore " + ShellQuoted(absolute(folder)) + " " +
           ShellQuoted(absolute(installation_.Drive->MountPoint()));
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

bool OfflineSystemServices::DeleteFile(std::string_view path) {
    return static_cast<bool>(installation_.Drive->DeleteFile(path));
}

bool OfflineSystemServices::ClearProtectingAttributes(std::string_view path) {
    FindData entry;
    return installation_.Drive->FileExists(path) && installation_.Drive->FindFirst(path, entry) &&
           (entry.Attributes & (AttrDirectory | AttrReparsePoint)) == 0;
}

bool OfflineSystemServices::RemoveDirectory(std::string_view path) {
    return static_cast<bool>(installation_.Drive->RemoveDirectory(path));
}

bool OfflineSystemServices::DeleteTree(std::string_view path) {
    return installation_.Drive->DeleteTree(path);
}

bool OfflineSystemServices::WriteBinaryFile(std::string_view path, std::string_view bytes) {
    return static_cast<bool>(installation_.Drive->WriteFile(path, bytes));
}

std::optional<std::string> OfflineSystemServices::ReadBinaryFile(std::string_view path) {
    return installation_.Drive->ReadFile(path);
}

bool OfflineSystemServices::CreateFolder(std::string_view path) {
    const bool existed = installation_.Drive->DirectoryExists(path);
    if (Outcome made = installation_.Drive->CreateFolder(path); !made) {
        folderFailure_ = ReasonOf(made.Error());
        return false;
    }
    if (!existed)
        InheritSecurity(path, true);
    return true;
}

ChangeResult OfflineSystemServices::MovePath(std::string_view from, std::string_view to) {
    if (Outcome moved = installation_.Drive->Move(from, to); !moved)
        return ReasonOf(moved.Error());
    return true;
}

ChangeResult OfflineSystemServices::ReplaceWholeFile(std::string_view path,
                                                     std::string_view bytes) {
    if (Outcome replaced = installation_.Drive->ReplaceWholeFile(path, bytes); !replaced)
        return ReasonOf(replaced.Error());
    InheritSecurity(path, false);
    return true;
}

void OfflineSystemServices::InheritSecurity(std::string_view path, bool folder) {
    MountedDrive& drive = *installation_.Drive;
    std::optional<std::string> parent = drive.LocalPath(ExtractFileDir(path));
    std::optional<std::string> local = drive.LocalPath(path);
    if (parent && local)
        InheritNtfsSecurity(*parent, *local, folder);
}

bool OfflineSystemServices::CreatePrivateFolder(std::string_view path,
                                                std::string_view descriptor) {
    MountedDrive& drive = *installation_.Drive;
    folderFailure_ = SurvivalReason::NotSaved;
    if (drive.FileExists(path) || drive.DirectoryExists(path))
        return false;
    if (Outcome made = drive.CreateFolder(path); !made) {
        folderFailure_ = ReasonOf(made.Error());
        return false;
    }
    // Nothing runs on the installation: no one can come between the
    // folder's creation and its permissions.
    std::optional<std::string> local = drive.LocalPath(path);
    if (local && WriteNtfsSecurity(*local, std::string(descriptor)) != NtfsSecurityResult::Failed)
        return true;
    drive.RemoveDirectory(path);
    return false;
}

bool OfflineSystemServices::SetFolderSecurity(std::string_view path, std::string_view descriptor) {
    std::optional<std::string> local = installation_.Drive->LocalPath(path);
    return local && WriteNtfsSecurity(*local, std::string(descriptor)) == NtfsSecurityResult::Done;
}

SecurityReading OfflineSystemServices::ReadSecurity(std::string_view path) {
    MountedDrive& drive = *installation_.Drive;
    SecurityReading reading;
    std::optional<std::string> local = drive.LocalPath(path);
    struct stat status;
    if (!local || lstat(local->c_str(), &status) != 0)
        return reading;
    reading.Directory = S_ISDIR(status.st_mode);
    // A link, or a folder where another file system is mounted.
    reading.ReparsePoint =
        S_ISLNK(status.st_mode) || (reading.Directory && !drive.DirectoryExists(path));
    if (reading.ReparsePoint) {
        reading.Status = SecurityReading::State::Unreadable;
        return reading;
    }
    switch (ReadNtfsSecurity(*local, reading.Descriptor)) {
    case NtfsSecurityResult::Done:
        reading.Status = SecurityReading::State::Known;
        break;
    case NtfsSecurityResult::NotKept:
        reading.Status = SecurityReading::State::NotKept;
        break;
    case NtfsSecurityResult::Failed:
        reading.Status = SecurityReading::State::Unreadable;
        break;
    }
    return reading;
}

ChangeResult OfflineSystemServices::CopyFileVerified(std::string_view from, std::string_view to) {
    MountedDrive& drive = *installation_.Drive;
    // A copy never replaces: what is there already is left alone.
    if (drive.FileExists(to) || drive.DirectoryExists(to))
        return false;
    if (Outcome copied = drive.CopyVerified(from, to); !copied) {
        if (drive.FileExists(to))
            drive.DeleteFile(to); // no half copy stays
        return ReasonOf(copied.Error());
    }
    InheritSecurity(to, false);
    return true;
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
