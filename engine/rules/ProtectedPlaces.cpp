#include "engine/rules/ProtectedPlaces.h"

#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace quorvex {
namespace {

// Processes Windows cannot run without (terminating one ends the session or
// the system), and this program's own.
constexpr std::string_view ProtectedProcesses[] = {
    "SYSTEM",      "SMSS.EXE",   "CSRSS.EXE",   "WININIT.EXE",  "WINLOGON.EXE", "SERVICES.EXE",
    "LSASS.EXE",   "LSM.EXE",    "SVCHOST.EXE", "EXPLORER.EXE", "USERINIT.EXE", "DWM.EXE",
    "SPOOLSV.EXE", "CTFMON.EXE", "TASKMGR.EXE", "QUORVEX.EXE",  "NTOSKRNL.EXE",
};

// Files Windows loads to start and to run; a known-file rule matches a name
// anywhere on the drive, so these names are refused wherever they would be.
constexpr std::string_view ProtectedFiles[] = {
    "NTLDR",        "NTDETECT.COM", "BOOT.INI",     "BOOTMGR",
    "BOOTSECT.BAK", "NTOSKRNL.EXE", "NTKRNLPA.EXE", "NTKRNLMP.EXE",
    "HAL.DLL",      "NTDLL.DLL",    "KERNEL32.DLL", "KERNELBASE.DLL",
    "USER32.DLL",   "GDI32.DLL",    "ADVAPI32.DLL", "MSVCRT.DLL",
    "RPCRT4.DLL",   "SECHOST.DLL",  "OLE32.DLL",    "OLEAUT32.DLL",
    "SHELL32.DLL",  "SHLWAPI.DLL",  "COMCTL32.DLL", "COMDLG32.DLL",
    "WS2_32.DLL",   "WININET.DLL",  "URLMON.DLL",   "MSHTML.DLL",
    "SHDOCVW.DLL",  "BROWSEUI.DLL", "IEFRAME.DLL",  "CRYPT32.DLL",
    "WINTRUST.DLL", "MSGINA.DLL",   "SAMSRV.DLL",   "LSASRV.DLL",
    "NETAPI32.DLL", "WINSRV.DLL",   "BASESRV.DLL",  "CSRSRV.DLL",
    "SETUPAPI.DLL", "VERSION.DLL",  "IMM32.DLL",    "USERENV.DLL",
    "SECUR32.DLL",  "PAGEFILE.SYS", "HIBERFIL.SYS", "SWAPFILE.SYS",
    "WIN.INI",      "SYSTEM.INI",   "CONFIG.SYS",   "AUTOEXEC.BAT",
    "IO.SYS",       "MSDOS.SYS",    "COMMAND.COM",  "CMD.EXE",
    "REGEDIT.EXE",  "RUNDLL32.EXE", "REGSVR32.EXE", "NTUSER.DAT",
    "USRCLASS.DAT", "SAM",          "SECURITY",     "SOFTWARE",
    "DEFAULT",
};

// Folder names whose folder is the Windows, system or program folder, a
// user profile or the profiles' root, or another folder Windows keeps its
// own in; a cache-folder rule takes such a folder wherever it is.
constexpr std::string_view ProtectedFolders[] = {
    "WINDOWS",
    "WINNT",
    "SYSTEM",
    "SYSTEM32",
    "SYSWOW64",
    "SYSNATIVE",
    "PROGRAM FILES",
    "PROGRAM FILES (X86)",
    "COMMON FILES",
    "PROGRAMDATA",
    "DOCUMENTS AND SETTINGS",
    "USERS",
    "ALL USERS",
    "DEFAULT USER",
    "DEFAULT",
    "PUBLIC",
    "APPLICATION DATA",
    "APPDATA",
    "LOCAL SETTINGS",
    "LOCAL",
    "ROAMING",
    "DESKTOP",
    "MY DOCUMENTS",
    "DOCUMENTS",
    "START MENU",
    "PROGRAMS",
    "STARTUP",
    "SYSTEM VOLUME INFORMATION",
    "RECYCLER",
    "RECYCLED",
    "$RECYCLE.BIN",
    "CONFIG",
    "DRIVERS",
    "WINSXS",
    "FONTS",
    "INF",
    "INSTALLER",
    "ASSEMBLY",
    "MICROSOFT.NET",
    "REPAIR",
    "PROFILES",
    "TASKS",
    "BOOT",
    "PREFETCH",
    "SERVICING",
    "RESOURCES",
    "DLLCACHE",
    "QUORVEX",
};

// Keys Windows needs to start and to log on, by where they lie: the
// machine's keys, a user's (HKCU, or a user's hive under HKU) and the
// classes (HKCR, merged from both). A rule may name a key below one of
// them, never one of them or a key that holds one.
constexpr std::string_view ProtectedMachineKeys[] = {
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL",
    "SYSTEM\\CURRENTCONTROLSET\\SERVICES",
    "SYSTEM\\CURRENTCONTROLSET\\ENUM",
    "SYSTEM\\CURRENTCONTROLSET\\HARDWARE PROFILES",
    "SYSTEM\\SELECT",
    "SYSTEM\\SETUP",
    "SYSTEM\\MOUNTEDDEVICES",
    "SAM\\SAM",
    "SECURITY\\POLICY",
    "HARDWARE\\DESCRIPTION",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\PROFILELIST",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINDOWS",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\FONTS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNONCE",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNSERVICES",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNSERVICESONCE",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\BROWSER HELPER OBJECTS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\USER SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\SHAREDDLLS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\APP PATHS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\POLICIES",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\SETUP",
    "SOFTWARE\\MICROSOFT\\CRYPTOGRAPHY",
    "SOFTWARE\\POLICIES",
};
constexpr std::string_view ProtectedUserKeys[] = {
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINDOWS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUNONCE",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\USER SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\POLICIES",
    "SOFTWARE\\POLICIES",
    "CONTROL PANEL\\DESKTOP",
    "CONTROL PANEL\\INTERNATIONAL",
    "ENVIRONMENT",
};
constexpr std::string_view ProtectedClassKeys[] = {
    "CLSID",
    "INTERFACE",
    "TYPELIB",
    "APPID",
    "*\\SHELLEX",
    "EXEFILE\\SHELL",
    "COMFILE\\SHELL",
    "BATFILE\\SHELL",
    "CMDFILE\\SHELL",
    "PIFFILE\\SHELL",
    "SCRFILE\\SHELL",
    "LNKFILE",
    "DIRECTORY\\SHELL",
    "FOLDER\\SHELL",
    "DRIVE\\SHELL",
    ".EXE",
    ".COM",
    ".BAT",
    ".CMD",
    ".PIF",
    ".SCR",
    ".LNK",
    "PROTOCOLS\\HANDLER",
};

// Keys whose values Windows reads to start and to log on: a value rule may
// name none of their values.
constexpr std::string_view ProtectedMachineValueKeys[] = {
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SESSION MANAGER\\ENVIRONMENT",
    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\LSA",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON",
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINDOWS",
};
constexpr std::string_view ProtectedUserValueKeys[] = {
    "SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\WINLOGON",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS",
    "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\USER SHELL FOLDERS",
    "ENVIRONMENT",
};

bool Listed(std::span<const std::string_view> list, std::string_view upper) {
    return std::find(list.begin(), list.end(), upper) != list.end();
}

enum class Hive { Machine, User, Classes };

// A key as Windows stores it: the hive, and the path within it in upper
// case, with the views folded (HKCR and the Classes keys, the 32-bit view,
// numbered control sets). A user's hive root itself gives nullopt.
struct StoredKey {
    Hive Where;
    std::string Path;
};

bool CutPrefix(std::string& path, std::string_view prefix) {
    if (path == prefix) {
        path.clear();
        return true;
    }
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
        path[prefix.size()] == '\\') {
        path.erase(0, prefix.size() + 1);
        return true;
    }
    return false;
}

// SYSTEM\ControlSet001 and its siblings are what SYSTEM\CurrentControlSet
// stands for.
void FoldControlSet(std::string& upper) {
    constexpr std::string_view Numbered = "SYSTEM\\CONTROLSET";
    if (!upper.starts_with(Numbered))
        return;
    std::size_t end = Numbered.size();
    while (end < upper.size() && upper[end] >= '0' && upper[end] <= '9')
        ++end;
    if (end == Numbered.size() || (end < upper.size() && upper[end] != '\\'))
        return;
    upper.replace(0, end, "SYSTEM\\CURRENTCONTROLSET");
}

std::optional<StoredKey> Stored(RegRoot root, std::string_view path) {
    std::string upper = UnicodeUpper(path);
    Hive where = Hive::Machine;
    switch (root) {
    case RegRoot::ClassesRoot:
        return StoredKey{Hive::Classes, upper};
    case RegRoot::Users: {
        const std::size_t cut = upper.find('\\');
        if (cut == std::string::npos)
            return std::nullopt;
        const bool classesHive = std::string_view(upper).substr(0, cut).ends_with("_CLASSES");
        upper.erase(0, cut + 1);
        if (classesHive)
            return StoredKey{Hive::Classes, upper};
        where = Hive::User;
        break;
    }
    case RegRoot::CurrentUser:
        where = Hive::User;
        break;
    case RegRoot::LocalMachine:
        if (CutPrefix(upper, "SOFTWARE\\WOW6432NODE"))
            upper = upper.empty() ? "SOFTWARE" : "SOFTWARE\\" + upper;
        FoldControlSet(upper);
        break;
    }
    if (CutPrefix(upper, "SOFTWARE\\CLASSES"))
        return StoredKey{Hive::Classes, upper};
    return StoredKey{where, upper};
}

// The key is one of the list, or holds one.
bool HoldsProtectedKey(std::span<const std::string_view> list, std::string_view upper) {
    if (upper.empty())
        return true;
    for (std::string_view key : list)
        if (key == upper ||
            (key.size() > upper.size() && key.starts_with(upper) && key[upper.size()] == '\\'))
            return true;
    return false;
}

std::optional<std::string> KeyReason(RegRoot root, std::string_view path) {
    std::optional<StoredKey> key = Stored(root, path);
    const std::string named = std::string(RootKeyAbbreviation(root)) + "\\" + std::string(path);
    if (!key)
        return named + " is the root of a user's registry";
    std::span<const std::string_view> list = ProtectedClassKeys;
    if (key->Where != Hive::Classes)
        list = key->Where == Hive::Machine ? std::span<const std::string_view>(ProtectedMachineKeys)
                                           : std::span<const std::string_view>(ProtectedUserKeys);
    if (HoldsProtectedKey(list, key->Path))
        return named + " is, or holds, a key Windows needs to start or to log on";
    return std::nullopt;
}

std::optional<std::string> ValueReason(RegRoot root, std::string_view path) {
    std::optional<StoredKey> key = Stored(root, path);
    if (!key || key->Where == Hive::Classes)
        return std::nullopt;
    std::span<const std::string_view> list =
        key->Where == Hive::Machine ? std::span<const std::string_view>(ProtectedMachineValueKeys)
                                    : std::span<const std::string_view>(ProtectedUserValueKeys);
    if (Listed(list, key->Path))
        return "the values of " + std::string(RootKeyAbbreviation(root)) + "\\" +
               std::string(path) + " are read by Windows to start or to log on";
    return std::nullopt;
}

// Names as Windows compares them: "ſvchost.exe" is SVCHOST.EXE.
std::optional<std::string> NameReason(std::span<const std::string_view> list, std::string_view name,
                                      std::string_view what) {
    if (Listed(list, UnicodeUpper(name)))
        return std::string(name) + " is " + std::string(what);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ProtectedPlaceReason(const Rule& rule) {
    constexpr std::string_view SystemFile = "a file Windows needs";
    switch (rule.Kind) {
    case RuleKind::Process:
        if (auto reason =
                NameReason(ProtectedProcesses, rule.Name, "a process Windows cannot run without"))
            return reason;
        return NameReason(ProtectedFiles, rule.Name, SystemFile);
    case RuleKind::KnownFile:
    case RuleKind::ClassModule:
    case RuleKind::SharedDll:
        if (auto reason = NameReason(ProtectedFiles, rule.Name, SystemFile))
            return reason;
        return NameReason(ProtectedProcesses, rule.Name, "the file of a process Windows needs");
    case RuleKind::WindowsFolder:
    case RuleKind::CacheFolder:
        return NameReason(ProtectedFolders, rule.Name, "a folder Windows keeps its own in");
    case RuleKind::Value:
        // The finding is the value alone; the key stays.
        return ValueReason(rule.Root, rule.Path);
    case RuleKind::Key:
    case RuleKind::SubKey:
    case RuleKind::DefaultText:
    case RuleKind::UserId:
        return KeyReason(rule.Root, rule.Item);
    }
    return std::nullopt;
}

} // namespace quorvex
