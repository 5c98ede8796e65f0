#include "programs/quorvex-offline/OfflineCommandLine.h"

#include "commandline/BackupCommands.h"
#include "commandline/HeadlessRun.h"
#include "engine/core/BackupLocation.h"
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

int Restore(const OfflineCommandLine& line, Installation& installation, Console& console) {
    OfflineSystemServices system(installation);
    if (line.RestoreFolder.find('/') != std::string::npos && !PlainHostPath(line.RestoreFolder)) {
        console.Err("quorvex-offline: the backup " + line.RestoreFolder +
                    " is not restored: name its folder without empty, \".\" or \"..\" parts. "
                    "Nothing was changed.\r\n");
        return ExitFailure;
    }
    std::optional<std::string> folder =
        BackupFolderOnDrive(line.RestoreFolder, installation, system);
    if (!folder) {
        console.Err("quorvex-offline: " + line.RestoreFolder + " is not on the drive mounted at " +
                    line.WindowsRoot + ": a backup is put back on the drive it was made on.\r\n");
        return ExitFailure;
    }
    return RestoreTo(*folder, system, console);
}

// The report and the JSON go to files on this machine, not on the drive.
ChangeResult WriteLocalFile(const std::string& path, std::string_view bytes) {
    return WriteHostFile(path, bytes);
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

int ScanOrClean(const OfflineCommandLine& line, Installation& installation, Console& console) {
    const bool clean = line.Action == OfflineAction::Clean;
    OfflineSystemServices system(installation); // the clock and the names of the run
    HeadlessConsole output(console, line.Quiet, line.JsonFile,
                           [&system] { return system.TickCount(); });
    const UtcTime started = system.CurrentUtcTime();
    const OfflineScanResult result = ScanInstallation(installation, output, clean);
    output.ClearStatus();
    for (const std::string& warning : result.Warnings)
        output.Error("quorvex-offline: warning: " + warning + "\r\n");
    std::optional<ScannedInstallation> described;
    if (line.JsonFile)
        described = Described(line, installation, result);
    return EndScan({result.State, result.Report, started, clean, described ? &*described : nullptr},
                   line, output, system, WriteLocalFile, WriteLocalFile, LinkedFolderOnHostPath);
}

} // namespace

ParsedOfflineCommandLine ParseOfflineCommandLine(const std::vector<std::string>& args) {
    OfflineCommandLine line;
    int actions = 0;
    std::vector<std::string> folders;
    auto action = [&](std::string_view name, OfflineAction chosen) {
        return ArgumentOption::Flag({name}, [&line, &actions, chosen] {
            line.Action = chosen;
            ++actions;
        });
    };
    std::vector<ArgumentOption> options = SharedOptionTable(line);
    options.insert(options.end(), {
                                      action("--scan", OfflineAction::Scan),
                                      action("--clean", OfflineAction::Clean),
                                      action("--restore", OfflineAction::Restore),
                                      action("--list-backups", OfflineAction::ListBackups),
                                  });
    if (std::optional<std::string> error = ReadArguments(
            args, options, [&](const std::string& folder) { folders.push_back(folder); }))
        return {std::nullopt, *error};
    if (line.Help || line.Version)
        return {line, {}};
    if (actions == 0)
        return {std::nullopt, "--scan, --clean, --restore or --list-backups is missing"};
    if (actions > 1)
        return {std::nullopt, "one of --scan, --clean, --restore and --list-backups only"};
    const bool restore = line.Action == OfflineAction::Restore;
    const bool scans = !restore && line.Action != OfflineAction::ListBackups;
    if (line.ReportFile && !scans)
        return {std::nullopt, "--report goes with --scan or --clean"};
    if (line.JsonFile && !scans)
        return {std::nullopt, "--json goes with --scan or --clean"};
    if (folders.empty())
        return {std::nullopt, "the Windows folder is missing"};
    if (const std::size_t allowed = restore ? 2 : 1; folders.size() > allowed)
        return {std::nullopt, "one Windows folder only: " + folders[allowed]};
    line.WindowsRoot = folders.back();
    if (folders.size() == 2)
        line.RestoreFolder = folders.front();
    return {line, {}};
}

std::string OfflineUsageText() {
    return "Usage: quorvex-offline --scan | --clean [--report FILE] [--json FILE] [--quiet]\r\n"
           "                       WINDOWS_ROOT\r\n"
           "       quorvex-offline --restore [BACKUP] WINDOWS_ROOT\r\n"
           "       quorvex-offline --list-backups WINDOWS_ROOT\r\n"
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
           "                  folder or its name); nothing that exists is overwritten\r\n"
           "  --list-backups  list the backups with their dates and item counts\r\n" +
           InformationOptionsHelp() +
           "\r\n"
           "Exit codes: 0 nothing found, 1 spyware found (with --clean: and removed),\r\n"
           "2 bad usage, an installation that cannot be read or must not be changed,\r\n"
           "or another failure (explained on standard error), 3 spyware found and\r\n"
           "something could not be removed. --restore: 0 all put back, 3 something was\r\n"
           "skipped because it exists, 2 no backup to restore.\r\n";
}

int RunOffline(const OfflineCommandLine& line, Console& console) {
    if (std::optional<int> answered = AnswerHelpOrVersion(line, Voice, console))
        return *answered;
    return GuardedRun(Voice, console, [&]() -> int {
        if (std::optional<int> refused =
                RefuseLinkedOutputs(line, Voice, console, LinkedFolderOnHostPath))
            return *refused;
        const bool changes =
            line.Action == OfflineAction::Clean || line.Action == OfflineAction::Restore;
        OpenedInstallation opened =
            OpenInstallation(line.WindowsRoot, changes ? HiveAccess::ReadWrite : HiveAccess::Read);
        if (!opened.Found) {
            console.Err("quorvex-offline: " + opened.Error + "\r\n");
            return ExitFailure;
        }
        Installation& installation = *opened.Found;
        if (changes && installation.Drive->ReadOnly()) {
            console.Err("quorvex-offline: " + line.WindowsRoot +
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
            console.Err("quorvex-offline: warning: " + warning + "\r\n");
        switch (line.Action) {
        case OfflineAction::Restore:
            return Restore(line, installation, console);
        case OfflineAction::ListBackups: {
            OfflineSystemServices system(installation);
            return ListBackupsTo(system, console);
        }
        case OfflineAction::Scan:
        case OfflineAction::Clean:
            break;
        }
        return ScanOrClean(line, installation, console);
    });
}

int RunOfflineCommandLine(const std::vector<std::string>& args, Console& console) {
    ParsedOfflineCommandLine parsed = ParseOfflineCommandLine(args);
    if (!parsed.Line)
        return BadUsage(Voice, parsed.Error, console.Err);
    return RunOffline(*parsed.Line, console);
}

} // namespace quorvex::offline
