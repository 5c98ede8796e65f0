#include "programs/quorvex-offline/OfflineCommandLine.h"

#include "commandline/HeadlessRun.h"
#include "engine/core/BackupLocation.h"
#include "platform/offline/HostCatalogueFile.h"
#include "platform/offline/HostOutputFile.h"
#include "platform/offline/OfflineSystemServices.h"
#include "programs/quorvex-offline/OfflineScan.h"
#include "programs/quorvex-offline/WindowsVersion.h"

#include <filesystem>

namespace quorvex::offline {

namespace {

const ProgramVoice Voice{"quorvex-offline",          "\n",
                         "quorvex-offline: ",        "quorvex-offline: ",
                         "quorvex-offline failed: ", OfflineUsageText};

// Something about the drive the user should know, on standard error.
std::string WarningLine(const std::string& warning) {
    return "quorvex-offline: warning: " + warning;
}

// A path on this machine is taken as written: "." and ".." would be
// resolved here, links and all, before any check saw them. A trailing "/"
// is what the shell adds to a folder's name.
bool PlainHostPath(std::string_view path) {
    if (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    for (std::size_t start = path.starts_with('/') ? 1 : 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// A backup folder as the installation names it: a path on this machine
// below the mount point, a Windows path, or a name in the backup folder.
// nullopt for a path on this machine outside the drive.
std::optional<std::string> BackupFolderOnDrive(const std::string& asked, Installation& installation,
                                               SystemServices& system) {
    namespace fs = std::filesystem;
    if (asked.empty() || (asked.size() >= 2 && asked[1] == ':'))
        return asked;
    if (asked.find('/') == std::string::npos && asked.find('\\') == std::string::npos)
        return BackupRoot(system) + "\\" + asked;
    std::error_code rootError, askedError;
    const fs::path root = fs::weakly_canonical(installation.Drive->MountPoint(), rootError);
    const fs::path relative = fs::weakly_canonical(asked, askedError).lexically_relative(root);
    if (rootError || askedError || relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    std::string windows = installation.Drive->DriveLetter();
    for (const fs::path& part : relative)
        if (part != ".")
            windows += "\\" + part.string();
    return windows;
}

// What the JSON tells of the installation and of the profiles whose hives
// hold findings.
ScannedInstallation Described(const OfflineCommandLine& line, Installation& installation,
                              const OfflineScanResult& result) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(line.WindowsRoot, error);
    ScannedInstallation described{
        WindowsVersionText(*installation.Software), error ? line.WindowsRoot : root.string(), {}};
    for (const auto& [finding, index] : result.ProfileOfFinding) {
        const Profile& profile = installation.Profiles[index];
        described.Profiles[finding] = {profile.Name, profile.Sid};
    }
    return described;
}

// quorvex-offline's steps: the installation mounted at the line's Windows
// folder, opened once the outputs are checked.
class MountedInstallation : public HeadlessProgram {
  public:
    explicit MountedInstallation(const OfflineCommandLine& line) : line_(line) {}

    std::string LinkedFolderOnWay(const std::string& file) override {
        return LinkedFolderOnHostPath(file);
    }

    // The installation opened for what the action does with it; a drive
    // that must not be changed refused.
    std::optional<int> Prepare(const SharedOptions& options, Console& console) override {
        const bool changes =
            options.Action != RunAction::Scan && options.Action != RunAction::ListBackups;
        OpenedInstallation opened =
            OpenInstallation(line_.WindowsRoot, changes ? HiveAccess::ReadWrite : HiveAccess::Read);
        if (!opened.Found) {
            console.Err("quorvex-offline: " + opened.Error + "\r\n");
            return ExitFailure;
        }
        installation_ = std::move(opened.Found);
        if (changes && installation_->Drive->ReadOnly()) {
            console.Err("quorvex-offline: " + line_.WindowsRoot +
                        " is mounted read-only. Nothing was changed. Mount it read-write to "
                        "clean it or to put a backup back (see quorvex-offline --help). If the "
                        "drive would not mount read-write, or ntfs-3g mounted it read-only by "
                        "itself, its Windows is hibernated, was shut down with fast startup or "
                        "was stopped: start that Windows and shut it down fully (hold Shift "
                        "while choosing Shut down, or run shutdown /s /t 0) rather than forcing "
                        "a read-write mount.\r\n");
            return ExitFailure;
        }
        for (const std::string& warning : opened.Warnings)
            console.Err(WarningLine(warning) + "\r\n");
        system_.emplace(*installation_);
        return std::nullopt;
    }

    SystemServices& System() override { return *system_; }

    // A folder on this machine, taken as written, goes by its name on the
    // drive.
    std::optional<std::string> BackupFolder(const std::string& asked, BackupChange change,
                                            Console& console) override {
        if (asked.find('/') != std::string::npos && !PlainHostPath(asked)) {
            console.Err("quorvex-offline: the backup " + asked + " is not " +
                        std::string(DoneWord(change)) +
                        ": name its folder without empty, \".\" or \"..\" parts. Nothing was "
                        "changed.\r\n");
            return std::nullopt;
        }
        std::optional<std::string> folder = BackupFolderOnDrive(asked, *installation_, *system_);
        if (!folder)
            console.Err("quorvex-offline: " + asked + " is not on the drive mounted at " +
                        line_.WindowsRoot +
                        (change == BackupChange::Restore
                             ? ": a backup is put back on the drive it was made on."
                             : ".") +
                        "\r\n");
        return folder;
    }

    // Catalogues come from this machine, never from the drive scanned.
    CatalogueFile ReadCatalogueFile(const std::string& path, bool forUse) override {
        return ReadHostCatalogue(path, forUse);
    }
    std::vector<FoundCatalogue> HandedOutCatalogues(Console&) override { return {}; }

    FinishedScan Scan(const SharedOptions& options, const ScanRules& rules, HeadlessConsole& output,
                      bool clean) override {
        OfflineScanResult result = ScanInstallation(*installation_, rules, output, clean);
        FinishedScan scan{std::move(result.State), std::move(result.Report), std::nullopt, {}};
        for (const std::string& warning : result.Warnings)
            scan.Warnings.push_back(WarningLine(warning));
        if (options.JsonFile)
            scan.Installation = Described(line_, *installation_, result);
        return scan;
    }

    // The report and the JSON go to files on this machine, not on the drive.
    ChangeResult WriteReport(const std::string& path, std::string_view text) override {
        return WriteHostFile(path, text);
    }
    ChangeResult WriteJson(const std::string& path, std::string_view bytes) override {
        return WriteHostFile(path, bytes);
    }

  private:
    const OfflineCommandLine& line_;
    std::unique_ptr<Installation> installation_;
    std::optional<OfflineSystemServices> system_; // the clock and the names of the run
};

} // namespace

ParsedOfflineCommandLine ParseOfflineCommandLine(const std::vector<std::string>& args) {
    OfflineCommandLine line;
    std::vector<std::string> folders;
    std::vector<ArgumentOption> options =
        SharedOptionTable(line, RestoreFolderPlace::AmongTheWords);
    if (std::optional<std::string> error = ReadArguments(
            args, options, [&](const std::string& folder) { folders.push_back(folder); }))
        return {std::nullopt, *error};
    if (std::optional<std::string> error = CheckActionAndOptions(line, std::nullopt))
        return {std::nullopt, *error};
    if (line.Help || line.Version)
        return {line, {}};
    if (line.Action == RunAction::CheckRules)
        return folders.empty()
                   ? ParsedOfflineCommandLine{line, {}}
                   : ParsedOfflineCommandLine{
                         std::nullopt, "--check-rules takes no Windows folder: " + folders.front()};
    if (folders.empty())
        return {std::nullopt, "the Windows folder is missing"};
    const bool restore = line.Action == RunAction::Restore;
    if (const std::size_t allowed = restore ? 2 : 1; folders.size() > allowed)
        return {std::nullopt, "one Windows folder only: " + folders[allowed]};
    line.WindowsRoot = folders.back();
    if (folders.size() == 2)
        line.RestoreFolder = folders.front();
    return {line, {}};
}

std::string OfflineUsageText() {
    return "Usage: quorvex-offline --scan | --clean [--report FILE] [--json FILE] [--quiet]\r\n"
           "                       [--rules FILE]... WINDOWS_ROOT\r\n"
           "       quorvex-offline --restore [BACKUP] [--only ITEM]... WINDOWS_ROOT\r\n"
           "       quorvex-offline --list-backups WINDOWS_ROOT\r\n"
           "       quorvex-offline --delete-backup BACKUP WINDOWS_ROOT\r\n"
           "       quorvex-offline --delete-backups-older-than DAYS WINDOWS_ROOT\r\n"
           "       quorvex-offline --check-rules FILE\r\n"
           "       quorvex-offline --help | --version\r\n"
           "\r\n"
           "Scans and cleans a Windows installation that is not running, from its\r\n"
           "mounted system drive: WINDOWS_ROOT is the folder that holds Windows\\ (or\r\n"
           "WINNT\\) and Users\\ (or Documents and Settings\\). Windows 2000 and later.\r\n"
           "A scan changes nothing: a read-only mount is enough. To clean or restore,\r\n"
           "mount the drive read-write, and shut that Windows down fully first (not\r\n"
           "hibernated, no fast startup).\r\n"
           "\r\n"
           "  --scan          scan the registry (the machine's part and every user\r\n"
           "                  profile's) and every folder of the drive, and print the\r\n"
           "                  scan log to standard output\r\n"
           "  --clean         scan, then remove every finding; each is saved first in a\r\n"
           "                  backup folder on the drive (ProgramData\\Quorvex\\Backup, on\r\n"
           "                  2000/XP under All Users\\Application Data), and so is each\r\n"
           "                  registry hive file before it is changed\r\n" +
           OutputOptionsHelp("terminal") +
           "  --restore [BACKUP]  put a backup back (the newest without BACKUP: its\r\n"
           "                  folder or its name); nothing that exists is overwritten\r\n" +
           BackupOptionsHelp("BACKUP") + RulesOptionsHelp() + InformationOptionsHelp() + "\r\n" +
           ExitCodesHelp({"bad usage, an installation that cannot be read or must not be "
                          "changed, or another failure (explained on standard error)",
                          "", 74}) +
           "A catalogue is read from this machine, never from the drive: it and every\r\n"
           "folder on its way must belong to root and be writable by root alone.\r\n";
}

int RunOffline(const OfflineCommandLine& line, Console& console) {
    MountedInstallation program(line);
    return RunWithoutWindow(Voice, line, program, console);
}

int RunOfflineCommandLine(const std::vector<std::string>& args, Console& console) {
    ParsedOfflineCommandLine parsed = ParseOfflineCommandLine(args);
    if (!parsed.Line)
        return BadUsage(Voice, parsed.Error, console.Err);
    return RunOffline(*parsed.Line, console);
}

} // namespace quorvex::offline
