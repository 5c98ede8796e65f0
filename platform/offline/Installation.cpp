#include "platform/offline/Installation.h"

#include "engine/core/Text.h"
#include "engine/core/Utf16.h"
#include "platform/offline/Hibernation.h"

#include <cstdio>
#include <cstring>

namespace quorvex::offline {

namespace {

const std::vector<std::string> ProfileListKey{"Microsoft", "Windows NT", "CurrentVersion",
                                              "ProfileList"};
// Where a profile keeps its share of the classes root: Vista and later, then 2000/XP.
const char* const UserClassesFiles[] = {
    "\\AppData\\Local\\Microsoft\\Windows\\UsrClass.dat",
    "\\Local Settings\\Application Data\\Microsoft\\Windows\\UsrClass.dat",
};
// The folder names Windows NT installs itself in; every Windows path below
// starts with the system drive, "C:" until the installation says otherwise.
const char* const WindowsFolders[] = {"C:\\Windows", "C:\\WINNT"};
constexpr std::string_view SoftwareHive = "\\System32\\config\\SOFTWARE";
// The longest path Windows takes, in UTF-16 units ("\\?\\" paths).
constexpr std::size_t MaxPathUnits = 32767;

class Opener {
  public:
    Opener(OpenedInstallation& result, HiveAccess access) : result_(result), access_(access) {}

    bool Fail(std::string message) {
        result_.Error = std::move(message);
        return false;
    }

    // A hive at a Windows path; missing or damaged is an error, not cleanly
    // closed a warning. With optional, a missing hive gives nullptr and no error.
    bool OpenHive(MountedDrive& drive, const std::string& path, std::unique_ptr<Hive>& hive,
                  bool optional = false) {
        std::optional<std::string> local = drive.LocalPath(path);
        if (!local || !drive.FileExists(path))
            return optional ||
                   Fail("The hive " + path + " is missing from " + drive.MountPoint() + ".");
        OrErrno<FileInFolder> file = drive.OpenWithFolder(path);
        if (!file)
            return Fail("The hive " + *local + " cannot be read: " + std::strerror(file.Error()) +
                        ".");
        const HiveHeader header = ReadHiveHeader(file->File.Get());
        if (!header.IsHive)
            return Fail("The hive " + *local + " is damaged: it is no registry hive.");
        if (!header.CleanlyClosed() && access_ == HiveAccess::ReadWrite)
            return Fail("The hive " + *local +
                        " was not closed cleanly (Windows was hibernated, shut down with fast "
                        "startup, or stopped): its newest changes may still be in its log files, "
                        "and changing it now could lose them. Nothing was changed. Start that "
                        "Windows, shut it down fully (hold Shift while choosing Shut down), then "
                        "try again.");
        hive = Hive::Open(std::move(*file), *local, access_);
        if (!hive)
            return Fail("The hive " + *local + " is damaged: hivex cannot read it.");
        hive->SetWindowsPath(path);
        if (!header.CleanlyClosed())
            result_.Warnings.push_back(
                "The hive " + *local +
                " was not closed cleanly (Windows was hibernated, shut down with fast startup, "
                "or stopped): its newest changes may be missing from it. Scanning it as it is.");
        return true;
    }

  private:
    OpenedInstallation& result_;
    HiveAccess access_;
};

bool IsWindows9x(MountedDrive& drive) {
    OrErrno<UniqueFd> system = drive.OpenForReading("C:\\Windows\\SYSTEM.DAT");
    return system && FirstBytes(system->Get(), 4) == "CREG";
}

// Windows 7 is version 6.1; Windows 8 and 10 call themselves 6.2 and 6.3 there.
bool IsWindows7OrLater(const std::string& version) {
    int major = 0, minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) < 1)
        return false;
    return major > 6 || (major == 6 && minor >= 1);
}

// %SystemDrive% and %SystemRoot%, the variables profile paths are written
// with, in one pass over the path.
std::string ExpandProfilePath(std::string_view path, const std::string& drive,
                              const std::string& windowsDir) {
    const std::pair<std::string_view, const std::string&> variables[] = {
        {"%SystemDrive%", drive}, {"%SystemRoot%", windowsDir}};
    std::string expanded;
    for (std::size_t at = 0; at < path.size();) {
        bool replaced = false;
        for (const auto& [name, value] : variables)
            if (SameTextAscii(path.substr(at, name.size()), name)) {
                expanded += value;
                at += name.size();
                replaced = true;
                break;
            }
        if (!replaced)
            expanded += path[at++];
    }
    return expanded;
}

// Windows Vista is version 6.0.
bool IsVistaOrLater(const std::string& version) {
    int major = 0;
    return std::sscanf(version.c_str(), "%d", &major) == 1 && major >= 6;
}

// Where the installation keeps it: the profile list names it from Vista on,
// the machine's shell folders before; where neither does, where that
// version of Windows puts it.
std::string CommonAppDataOf(Hive& software, const std::string& drive,
                            const std::string& windowsDir) {
    std::vector<std::string> shellFolders{"Microsoft", "Windows", "CurrentVersion", "Explorer",
                                          "Shell Folders"};
    std::optional<std::string> folder = software.Text(ProfileListKey, "ProgramData");
    if (!folder)
        folder = software.Text(shellFolders, "Common AppData");
    if (!folder)
        folder = IsVistaOrLater(software.Text(CurrentVersionKey, "CurrentVersion").value_or(""))
                     ? "%SystemDrive%\\ProgramData"
                     : "%SystemDrive%\\Documents and Settings\\All Users\\Application Data";
    return ExpandProfilePath(*folder, drive, windowsDir);
}

bool OpenProfiles(Installation& installation, Opener& opener, std::vector<std::string>& warnings) {
    Hive& software = *installation.Software;
    MountedDrive& drive = *installation.Drive;
    hive_node_h list = software.Find(software.Root(), ProfileListKey);
    if (list == 0)
        return true;
    for (const std::string& sid : software.ChildNames(list)) {
        // S-1-5-21-...: the accounts of people; the service accounts have
        // profiles too, which no user logs on to.
        if (!SameTextAscii(sid.substr(0, 9), "S-1-5-21-"))
            continue;
        std::vector<std::string> key = ProfileListKey;
        key.push_back(sid);
        std::optional<std::string> path = software.Text(key, "ProfileImagePath");
        if (!path)
            continue;
        if (const std::size_t units = Utf8ToUtf16(*path).size(); units > MaxPathUnits) {
            warnings.push_back("The profile " + sid + " names a folder of " +
                               std::to_string(units) +
                               " characters, longer than any path Windows can use: skipped.");
            continue;
        }
        Profile profile;
        profile.Sid = sid;
        profile.Folder = ExpandProfilePath(*path, drive.DriveLetter(), installation.WindowsDir);
        profile.Name = ExtractFileName(profile.Folder);
        if (!drive.DirectoryExists(profile.Folder)) {
            warnings.push_back("The profile " + profile.Folder + " (" + sid +
                               ") is in the profile list but not on the drive: skipped.");
            continue;
        }
        if (!opener.OpenHive(drive, profile.Folder + "\\NTUSER.DAT", profile.User))
            return false;
        for (const char* file : UserClassesFiles)
            if (!profile.Classes &&
                !opener.OpenHive(drive, profile.Folder + file, profile.Classes, true))
                return false;
        installation.Profiles.push_back(std::move(profile));
    }
    return true;
}

} // namespace

OpenedInstallation OpenInstallation(const std::string& mountPoint, HiveAccess access) {
    OpenedInstallation result;
    Opener opener(result, access);
    auto installation = std::make_unique<Installation>();
    installation->Drive = MountedDrive::Open(mountPoint);
    if (!installation->Drive) {
        opener.Fail(mountPoint + " is no folder that can be opened.");
        return result;
    }
    MountedDrive& drive = *installation->Drive;

    std::string windowsFolder;
    for (const char* folder : WindowsFolders)
        if (windowsFolder.empty() &&
            drive.FileExists(std::string(folder) + std::string(SoftwareHive)))
            windowsFolder = folder;
    if (windowsFolder.empty()) {
        if (IsWindows9x(drive))
            opener.Fail(mountPoint +
                        " holds Windows 95, 98 or ME. Its registry (SYSTEM.DAT, USER.DAT) is of "
                        "another kind, which quorvex-offline does not read.");
        else
            opener.Fail(
                mountPoint +
                " is no Windows installation: it holds neither "
                "Windows\\System32\\config\\SOFTWARE nor WINNT\\System32\\config\\SOFTWARE.");
        return result;
    }
    // Before any hive: a hibernated Windows's hives are not closed either,
    // and hibernation is what the user has to undo.
    if (std::optional<std::string> signature = HibernationSignature(drive)) {
        if (access == HiveAccess::ReadWrite) {
            opener.Fail(HibernatedRefusal(mountPoint, *signature));
            return result;
        }
        result.Warnings.push_back(HibernatedScanWarning(mountPoint, *signature));
    }
    if (!opener.OpenHive(drive, windowsFolder + std::string(SoftwareHive), installation->Software))
        return result;
    Hive& software = *installation->Software;

    std::optional<std::string> systemRoot = software.Text(CurrentVersionKey, "SystemRoot");
    if (!systemRoot || ExtractFileDrive(*systemRoot).size() != 2) {
        opener.Fail("The hive " + software.Path() +
                    " is damaged: it names no SystemRoot (the Windows folder).");
        return result;
    }
    installation->WindowsDir = *systemRoot;
    while (installation->WindowsDir.size() > 3 && installation->WindowsDir.back() == '\\')
        installation->WindowsDir.pop_back();
    // GetSystemDirectory's answer, the same for 32-bit programs on 64-bit
    // Windows (their file accesses are redirected, not the name).
    installation->SystemDir = installation->WindowsDir + "\\system32";
    drive.SetDriveLetter(ExtractFileDrive(installation->WindowsDir));
    if (!drive.DirectoryExists(installation->WindowsDir)) {
        opener.Fail("The Windows folder " + installation->WindowsDir + " that " + software.Path() +
                    " names is not on " + mountPoint + ".");
        return result;
    }
    installation->CommonAppData =
        CommonAppDataOf(software, drive.DriveLetter(), installation->WindowsDir);
    installation->Wow64 = software.Child(software.Root(), "Wow6432Node") != 0;
    installation->SharedClasses =
        IsWindows7OrLater(software.Text(CurrentVersionKey, "CurrentVersion").value_or(""));

    if (!opener.OpenHive(drive, installation->WindowsDir + "\\System32\\config\\DEFAULT",
                         installation->Default) ||
        (access == HiveAccess::ReadWrite &&
         !opener.OpenHive(drive, installation->WindowsDir + "\\System32\\config\\SYSTEM",
                          installation->System, true)) ||
        !OpenProfiles(*installation, opener, result.Warnings))
        return result;
    result.Found = std::move(installation);
    return result;
}

std::vector<UnsavedHive>
CommitChangedHives(Installation& installation,
                   const std::function<ChangeResult(const std::string&)>& keepOriginal) {
    std::vector<Hive*> hives{installation.Software.get(), installation.Default.get()};
    for (Profile& profile : installation.Profiles)
        hives.insert(hives.end(), {profile.User.get(), profile.Classes.get()});
    std::vector<UnsavedHive> failed;
    for (Hive* hive : hives) {
        if (!hive || !hive->Changed())
            continue;
        ChangeResult saved = keepOriginal(hive->WindowsPath());
        if (saved)
            saved = hive->Save();
        if (!saved) {
            hive->DropChanges();
            failed.push_back({hive->WindowsPath(), saved});
        }
    }
    return failed;
}

} // namespace quorvex::offline
