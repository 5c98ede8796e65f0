#include "offline/support/FixtureInstallation.h"

#include "offline/support/HiveImage.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quorvex::offline::fixtures {

namespace fs = std::filesystem;

namespace {

const std::string CurrentVersion = "Microsoft\\Windows NT\\CurrentVersion";

void Require(bool done, const std::string& what) {
    if (!done)
        throw std::runtime_error("fixture: cannot " + what);
}

} // namespace

FixtureInstallation::FixtureInstallation(std::string root, WindowsKind kind)
    : root_(std::move(root)), kind_(kind) {
    Folder(ConfigFolder());
    const bool xp = kind_ == WindowsKind::Xp;
    HiveFiller& software = Software();
    Require(software.SetString(CurrentVersion, "SystemRoot", xp ? "C:\\WINDOWS" : "C:\\Windows"),
            "write SystemRoot");
    const char* version = kind_ == WindowsKind::Xp        ? "5.1"
                          : kind_ == WindowsKind::Vista64 ? "6.0"
                                                          : "6.3";
    Require(software.SetString(CurrentVersion, "CurrentVersion", version), "write CurrentVersion");
    // How each names itself; Windows 10 has its true version in two numbers.
    const char* product = kind_ == WindowsKind::Xp        ? "Microsoft Windows XP"
                          : kind_ == WindowsKind::Vista64 ? "Windows Vista (TM) Business"
                                                          : "Windows 10 Pro";
    const char* build = kind_ == WindowsKind::Xp        ? "2600"
                        : kind_ == WindowsKind::Vista64 ? "6002"
                                                        : "19045";
    Require(software.SetString(CurrentVersion, "ProductName", product), "write ProductName");
    Require(software.SetString(CurrentVersion, "CurrentBuildNumber", build),
            "write CurrentBuildNumber");
    if (kind_ == WindowsKind::Windows10)
        Require(software.SetDword(CurrentVersion, "CurrentMajorVersionNumber", 10) &&
                    software.SetDword(CurrentVersion, "CurrentMinorVersionNumber", 0),
                "write the version numbers");
    if (kind_ != WindowsKind::Xp)
        Require(software.Key("Wow6432Node\\Microsoft") != 0, "make Wow6432Node");
    // The service accounts' profiles, which no user logs on to.
    Require(software.SetString(CurrentVersion + "\\ProfileList\\S-1-5-18", "ProfileImagePath",
                               "%SystemRoot%\\system32\\config\\systemprofile",
                               hive_t_REG_EXPAND_SZ),
            "list the system profile");
    // Where the machine's application data lies: named in the profile list
    // from Vista on, in the shell folders before.
    if (xp) {
        Folder("Documents and Settings/All Users/Application Data");
        Require(software.SetString("Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                   "Common AppData",
                                   "C:\\Documents and Settings\\All Users\\Application Data"),
                "write Common AppData");
    } else {
        Folder("ProgramData");
        Require(software.SetString(CurrentVersion + "\\ProfileList", "ProgramData",
                                   "%SystemDrive%\\ProgramData", hive_t_REG_EXPAND_SZ),
                "write ProgramData");
    }
    Default();
}

std::string FixtureInstallation::WindowsFolder() const {
    return kind_ == WindowsKind::Xp ? "WINDOWS" : "Windows";
}

std::string FixtureInstallation::ConfigFolder() const {
    return WindowsFolder() + (kind_ == WindowsKind::Xp ? "/system32/config" : "/System32/config");
}

// Windows XP names its hive files in lower case.
std::string FixtureInstallation::SoftwareHiveFile() const {
    return ConfigFolder() + (kind_ == WindowsKind::Xp ? "/software" : "/SOFTWARE");
}

std::string FixtureInstallation::DefaultHiveFile() const {
    return ConfigFolder() + (kind_ == WindowsKind::Xp ? "/default" : "/DEFAULT");
}

std::string FixtureInstallation::ProfileFolder(const std::string& name) const {
    return (kind_ == WindowsKind::Xp ? "Documents and Settings/" : "Users/") + name;
}

std::string FixtureInstallation::UserHiveFile(const std::string& name) const {
    return ProfileFolder(name) + "/NTUSER.DAT";
}

std::string FixtureInstallation::ClassesHiveFile(const std::string& name) const {
    return ProfileFolder(name) +
           (kind_ == WindowsKind::Xp
                ? "/Local Settings/Application Data/Microsoft/Windows/UsrClass.dat"
                : "/AppData/Local/Microsoft/Windows/UsrClass.dat");
}

void FixtureInstallation::AddProfile(const std::string& sid, const std::string& name) {
    const std::string folder =
        (kind_ == WindowsKind::Xp ? "%SystemDrive%\\Documents and Settings\\" : "C:\\Users\\") +
        name;
    Require(Software().SetString(CurrentVersion + "\\ProfileList\\" + sid, "ProfileImagePath",
                                 folder, hive_t_REG_EXPAND_SZ),
            "list profile " + name);
    User(name);
    Classes(name);
}

HiveFiller& FixtureInstallation::User(const std::string& name) {
    return Filler(UserHiveFile(name));
}

HiveFiller& FixtureInstallation::Classes(const std::string& name) {
    return Filler(ClassesHiveFile(name));
}

HiveFiller& FixtureInstallation::Filler(const std::string& hiveFile) {
    auto found = fillers_.find(hiveFile);
    if (found != fillers_.end())
        return *found->second;
    const std::string path = HiveFile(hiveFile);
    if (!fs::exists(path))
        Require(WriteEmptyHive(path), "write " + path);
    auto filler = std::make_unique<HiveFiller>(path);
    Require(filler->Ok(), "open " + path + " with hivex");
    return *fillers_.emplace(hiveFile, std::move(filler)).first->second;
}

std::string FixtureInstallation::HiveFile(const std::string& path) {
    fs::create_directories(fs::path(root_ + "/" + path).parent_path());
    return root_ + "/" + path;
}

void FixtureInstallation::Folder(const std::string& path) {
    fs::create_directories(root_ + "/" + path);
}

void FixtureInstallation::File(const std::string& path, const std::string& content) {
    std::ofstream(HiveFile(path), std::ios::binary) << content;
}

void FixtureInstallation::Link(const std::string& path, const std::string& target) {
    fs::create_directories(fs::path(root_ + "/" + path).parent_path());
    fs::create_symlink(target, root_ + "/" + path);
}

void FixtureInstallation::Commit() {
    for (auto& [file, filler] : fillers_)
        Require(filler->Commit(), "write " + file);
    fillers_.clear();
}

} // namespace quorvex::offline::fixtures
