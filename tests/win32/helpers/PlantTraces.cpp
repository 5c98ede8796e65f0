// Plants traces of the four spyware families, with decoys beside them, in the
// Windows (or Wine prefix) it runs in, for the end-to-end runs of quorvex.exe,
// and tells afterwards which of them are still there.
//
//   PlantTraces plant SLEEPER.exe  registry entries (in the 32-bit view, where
//                                  the families' 32-bit installers wrote them),
//                                  files, folders, and two copies of SLEEPER.exe
//                                  started under process names of the table,
//                                  and a known file that a process of its own
//                                  keeps open, readable as a loaded module
//                                  is, so that it cannot be deleted
//   PlantTraces keep-open FILE     a process of its own keeps FILE open in
//                                  the same way (made when missing, its
//                                  bytes kept otherwise)
//   PlantTraces release [FILE...]  ends those processes and waits until the
//                                  planted file and each FILE are free; the
//                                  files stay
//   PlantTraces check              one line per item: its role, "present" or
//                                  "gone", and the item
//   PlantTraces snapshot           every planted trace with its content: keys
//                                  with all sub-keys and typed values, files
//                                  with their bytes and attributes, so that a
//                                  restore can be compared with the planting
//   PlantTraces exists             for each line "kind|rootKey|path|valueName"
//                                  on standard input (a finding as the JSON
//                                  names it, in UTF-8), "present" or "gone":
//                                  keys and values in the 32-bit view, as
//                                  quorvex.exe sees them
//
// Roles: "trace" is found and removed; "decoy" is never found and must
// survive; "logged" is named in the log but never recorded, so it stays.
// Folder links are made by the calling script: under Wine only a host
// symbolic link is a folder link.
#include <windows.h>

#include "RawRegistry.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The role decides how an item is reported and what a snapshot holds. Planting and checking handle
// the roles alike, but Snapshot takes registry and file items of role Trace and leaves decoys and
// logged ones out.
enum class ItemRole { Trace, Decoy, Logged };

const char* RoleName(ItemRole role) {
    switch (role) {
    case ItemRole::Trace:
        return "trace";
    case ItemRole::Decoy:
        return "decoy";
    case ItemRole::Logged:
        return "logged";
    }
    return "";
}

// RegKey holds an HKEY and closes it at the end of its scope. unique_ptr skips the closer for
// null, so a failed open or create can be passed on as an empty RegKey.
struct KeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// unique_ptr skips null but not INVALID_HANDLE_VALUE, which is what CreateFileW returns on
// failure. Code that wraps such a result therefore calls release() on it first, so that
// CloseHandle is not run on a value that is no handle.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// REG_NONE, the default, means that there is nothing to write: Plant then makes the key and sets
// no value in it.
struct Data {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Bytes;
};

// The size counts the terminating null, as REG_SZ data should hold it. Text(L"1") gives two
// characters of two bytes each, 31 00 00 00.
Data Text(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return {REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

Data Dword(DWORD number) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    return {REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof number)};
}

Data Binary(std::vector<BYTE> bytes) {
    return {REG_BINARY, std::move(bytes)};
}

// Name is the short form used in printed lines. The long names that a finding carries are matched
// in RootNamed.
struct RootKey {
    HKEY Key;
    const char* Name;
};
const RootKey HKLM{HKEY_LOCAL_MACHINE, "HKLM"};
const RootKey HKCU{HKEY_CURRENT_USER, "HKCU"};
const RootKey HKCR{HKEY_CLASSES_ROOT, "HKCR"};
const RootKey HKU{HKEY_USERS, "HKU"};
const RootKey HKCC{HKEY_CURRENT_CONFIG, "HKCC"};

// Each registry call gets the view explicitly, so the result does not depend on whether this
// program is built for 32 or 64 bits.
constexpr REGSAM View32 = KEY_WOW64_32KEY;
constexpr REGSAM View64 = KEY_WOW64_64KEY;

// A key, or a value when Value is set. Planting also writes Content: into
// the value, or as the default value of Key\SubKey (of Key itself when
// SubKey is empty), or under the name SubValue there.
struct RegItem {
    ItemRole Role;
    RootKey Root;
    std::wstring Key;
    // Null makes the item stand for the whole key. Otherwise the item is this one value and the
    // key around it may belong to others, as with the Run key.
    const wchar_t* Value = nullptr;
    Data Content{};
    std::wstring SubKey{};
    // An empty name is the registry's way of naming the default value of a key.
    const wchar_t* SubValue = L"";
    // The list below gives its items by position, so this field can be set there just when all the
    // fields before it are written out too, as the 64-bit Comet decoy does.
    REGSAM View = View32;
};

const std::wstring Run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Built from Run, so it has to stay below it: constants of one source file are initialised in the
// order they are written. The path is meant for HKEY_USERS, where .DEFAULT is a sub-key.
const std::wstring DefaultRun = L".DEFAULT\\" + Run;
// Ends with a backslash because a key name is appended to it. SharedDlls has none, since its items
// are values inside that one key.
const std::wstring Uninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::wstring SharedDlls = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// The space at the end is part of the key name: adding L"Startup" gives a key called "Automation
// Startup".
const std::wstring Automation = L".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation ";
const std::wstring Clsid = L"Software\\Classes\\CLSID\\";

// Several traces share a parent key with a decoy, so removing too much shows up. Under "Netscape
// starting", for instance, Curver and CLSID are traces while Shell\open beside them has to stay.
// Letter case varies between entries on purpose of comparison, as registry names ignore it.
std::vector<RegItem> AllRegistryItems(const std::wstring& systemDir) {
    const Data counter = Dword(1);
    // The fields run Role, Root, Key, Value, Content, SubKey, SubValue, View. The first entry has
    // a null Value, an empty SubKey and the SubValue "Version", so it creates Software\Cydoor and
    // writes Version = "1" in that key itself.
    return {
        // Cydoor.
        {ItemRole::Trace, HKLM, L"Software\\Cydoor", nullptr, Text(L"1"), L"", L"Version"},
        {ItemRole::Trace, HKU, L".DEFAULT\\Software\\Cydoor"},
        {ItemRole::Trace, HKU, L".DEFAULT\\Software\\Cydoor Services"},
        {ItemRole::Trace, HKU, DefaultRun, L"Cydoor",
         Text(L"C:\\Program Files\\Cydoor\\cd_load.exe")},
        {ItemRole::Decoy, HKU, DefaultRun, L"Cydoor Helper",
         Text(L"C:\\Program Files\\helper.exe")},
        {ItemRole::Decoy, HKCU, L"Software\\Cydoor"},
        {ItemRole::Decoy, HKCC, L"Software\\Cydoor"},
        // Comet Cursor.
        {ItemRole::Trace, HKCR, L"CometCursor.CometCursor", nullptr, Text(L"CometCursor")},
        {ItemRole::Trace, HKCR, L"CometCursor.CometCursor.1"},
        {ItemRole::Trace, HKCR, L"CometCursor.CometCursor1"},
        {ItemRole::Trace, HKCR, L"CLSID\\{1678F7E1-C422-11D0-AD7D-00400515CAAA}", nullptr,
         Text(L"C:\\windows\\system32\\comet.dll"), L"InprocServer32"},
        {ItemRole::Trace,
         HKCR,
         L"TypeLib\\{3C0C31A2-70A2-11D1-B69E-444553540000}",
         nullptr,
         {},
         L"1.0"},
        {ItemRole::Trace, HKLM, L"Software\\Comet"},
        {ItemRole::Decoy, HKLM, L"Software\\Comet", nullptr, {}, L"Cursors", L"", View64},
        {ItemRole::Trace, HKLM,
         L"Software\\Microsoft\\Windows\\CurrentVersion\\App Management\\App Management\\"
         L"ARPCache\\Comet"},
        {ItemRole::Trace, HKLM, Uninstall + L"Comet", nullptr, Text(L"Comet Cursor"), L"",
         L"DisplayName"},
        {ItemRole::Decoy, HKLM, Uninstall + L"Comet Cursor Viewer"},
        // TimeSink.
        {ItemRole::Trace, HKLM, Run, L"TimeSink Ad Client",
         Text(L"C:\\Program Files\\TSADBOT.EXE")},
        {ItemRole::Decoy, HKLM, Run, L"Quiet Updater", Text(L"C:\\Program Files\\updater.exe")},
        {ItemRole::Trace, HKLM, L"Software\\TimeSink, Inc.", nullptr, {}, L"AdGateway"},
        {ItemRole::Trace, HKCU, L"Software\\TimeSink, Inc.", nullptr, Dword(7), L"", L"Client"},
        // Aureate: the family keys and the Netscape automation entries.
        {ItemRole::Trace, HKLM, L"Software\\Classes\\ANADSCB.AAdVB5"},
        {ItemRole::Trace, HKU, Automation + L"Shutdown", L"Stub.NetscapeStop.1", Text(L"")},
        {ItemRole::Trace, HKU, Automation + L"Startup", L"Netscape Starting", counter},
        {ItemRole::Trace, HKCR, L"Netscape starting\\Curver", nullptr,
         Text(L"Stub.NetscapeStart.1")},
        {ItemRole::Decoy, HKCR, L"Netscape starting\\Shell\\open"},
        {ItemRole::Trace, HKCR, L"anadsc.aureatead"},
        {ItemRole::Trace, HKCR, L"Anadsb.AAdvb5"},
        {ItemRole::Trace, HKCR, L"Stub.CIEstub"},
        {ItemRole::Trace, HKCR, L"Stub.CIEstub.1"},
        {ItemRole::Trace, HKCR, L"Stub.NetscapeStop"},
        {ItemRole::Trace, HKCR, L"Stub.NetscapeStop.1"},
        {ItemRole::Trace, HKCR, L"Aureate"},
        {ItemRole::Trace, HKCR, L"Software\\Aureate"},
        // Aureate: component registrations.
        {ItemRole::Trace, HKCR, L"Interface\\{1C69A4D1-66DC-11D3-B964-EC4E9FCE762E}"},
        {ItemRole::Trace, HKCR, L"Interface\\{854D4247-50D7-11D3-B964-00500493A421}"},
        {ItemRole::Trace, HKCR, L"Interface\\{EBBFE289-BDF0-11D2-BBE5-00609419F467}"},
        {ItemRole::Trace,
         HKCR,
         L"TypeLib\\{B68C4E20-48E9-11D3-B964-00500493A421}",
         nullptr,
         {},
         L"1.0"},
        {ItemRole::Trace, HKCR, L"TypeLib\\{EBBFE27B-BDF0-11D2-BBE5-00609419F467}"},
        {ItemRole::Trace, HKLM,
         L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\"
         L"{EBBFE27C-BDF0-11D2-BBE5-00609419F467}"},
        {ItemRole::Trace, HKCR, L"Netscape starting\\CLSID", nullptr,
         Text(L"{EBBFE288-BDF0-11D2-BBE5-00609419F467}")},
        {ItemRole::Trace, HKCU, L"Software\\Aureate", nullptr,
         Binary({0x4A, 0x00, 0x2F, 0xC3, 0x9E, 0x11, 0x07, 0xB0}), L"Advertising\\Demographics",
         L"user id"},
        {ItemRole::Trace, HKLM, L"Software\\Aureate", nullptr, {}, L"Advertising"},
        // Class registrations whose in-process server is a known module.
        {ItemRole::Trace, HKLM, Clsid + L"{0B1E9C44-5D1F-4E8A-9A61-3F0E2C7D5A01}", nullptr,
         Text(systemDir + L"\\adimage.dll"), L"InprocServer32"},
        {ItemRole::Trace, HKLM, Clsid + L"{6F2A8D10-93C4-4B5E-8E27-C1D40B9F3E02}", nullptr,
         Text(L"C:\\WINDOWS\\SYSTEM32\\ANADSCB.OCX"), L"InprocServer32"},
        {ItemRole::Logged, HKLM, Clsid + L"{9C35E7B2-1A6F-4D08-B3C9-5E8F21A0D403}", nullptr,
         Text(systemDir + L"\\advertx.ocx"), L"InprocServer32"},
        {ItemRole::Decoy, HKLM, Clsid + L"{D4A0B6C8-2E71-4F93-A5D2-7B6C30E1F904}", nullptr,
         Text(L"C:\\Program Files\\Aureate\\adimage.dll"), L"InprocServer32"},
        // Shared-DLL counters.
        {ItemRole::Trace, HKLM, SharedDlls, L"C:\\windows\\system32\\adimage.dll", counter},
        {ItemRole::Trace, HKLM, SharedDlls, L"C:\\WINDOWS\\SYSTEM32\\ADVERT203.OCX", counter},
        {ItemRole::Trace, HKLM, SharedDlls, L"C:\\windows\\system32\\comet.dll", counter},
        {ItemRole::Decoy, HKLM, SharedDlls, L"C:\\windows\\system32\\mfc42.dll", counter},
        {ItemRole::Decoy, HKLM, SharedDlls, L"C:\\Program Files\\Comet\\comet.dll", counter},
    };
}

// The items of this system: a decoy in the 64-bit view only where it has
// one; on 32-bit Windows it would lie in a trace's key, which goes.
std::vector<RegItem> RegistryItems(const std::wstring& systemDir) {
    // The system directory goes into the server paths of some class registrations, so planting,
    // checking and snapshot must pass the same one to speak of the same items.
    std::vector<RegItem> items = AllRegistryItems(systemDir);
    if (!quorvex::rawregistry::HasTwoViews())
        std::erase_if(items, [](const RegItem& item) { return item.View == View64; });
    return items;
}

// The kind is part of the test for presence: a file where a folder is expected counts as gone, and
// the other way round.
enum class ItemKind { File, Folder };

struct FileItem {
    ItemRole Role;
    ItemKind Kind;
    std::wstring Path;
    // Given to CreateFileW when the file is made. Folder items do not use it.
    DWORD Attributes = FILE_ATTRIBUTE_NORMAL;
};

const std::wstring Programs = L"C:\\Program Files\\";

// Folders needed on the way to a file are created without an item of their own, such as queue in
// AMCDL. "Comet Cursor" is a decoy folder although one of the process copies is put into it: the
// copy is a trace, the folder has to outlive it.
std::vector<FileItem> FileItems() {
    return {
        // Known files: several depths and letter cases, hidden, system and
        // read-only ones, three of them in one folder.
        {ItemRole::Trace, ItemKind::File, L"C:\\windows\\system32\\CD_CLINT.DLL"},
        {ItemRole::Trace, ItemKind::File, L"C:\\windows\\system32\\vcpdll.dll",
         FILE_ATTRIBUTE_HIDDEN},
        {ItemRole::Trace, ItemKind::File, Programs + L"Cydoor\\Cd_Swf.Dll"},
        {ItemRole::Trace, ItemKind::File, Programs + L"Mixed\\tsad.dll"},
        {ItemRole::Trace, ItemKind::File, Programs + L"Mixed\\CMET3260.DLL"},
        {ItemRole::Trace, ItemKind::File, Programs + L"Mixed\\aDimage.dll"},
        {ItemRole::Trace, ItemKind::File,
         Programs + L"Common Files\\Deep\\a\\b\\c\\d\\e\\TSADBOT.EXE"},
        {ItemRole::Trace, ItemKind::File, Programs + L"Aureate\\advert.dll",
         FILE_ATTRIBUTE_READONLY},
        {ItemRole::Trace, ItemKind::File, Programs + L"Aureate\\anadsc.ocx",
         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        // Cache folders, one nested in another, with a known file inside.
        {ItemRole::Trace, ItemKind::Folder, L"C:\\ADCACHE"},
        {ItemRole::Trace, ItemKind::File, L"C:\\ADCACHE\\banner0001.gif"},
        {ItemRole::Trace, ItemKind::Folder, Programs + L"TimeSink"},
        {ItemRole::Trace, ItemKind::File, Programs + L"TimeSink\\CtInstall.exe"},
        {ItemRole::Trace, ItemKind::Folder, Programs + L"TimeSink\\AdGateway"},
        {ItemRole::Trace, ItemKind::File, Programs + L"TimeSink\\AdGateway\\ad.gif",
         FILE_ATTRIBUTE_READONLY},
        {ItemRole::Trace, ItemKind::Folder, Programs + L"Common Files\\comet"},
        {ItemRole::Trace, ItemKind::File, Programs + L"Common Files\\comet\\cursor.ani"},
        {ItemRole::Trace, ItemKind::Folder, L"C:\\windows\\amc"},
        {ItemRole::Trace, ItemKind::File, L"C:\\windows\\amc\\ad0001.dat"},
        {ItemRole::Trace, ItemKind::Folder, L"C:\\windows\\AMCDL"},
        {ItemRole::Trace, ItemKind::File, L"C:\\windows\\AMCDL\\queue\\ad0002.dat",
         FILE_ATTRIBUTE_HIDDEN},
        // Decoys.
        {ItemRole::Decoy, ItemKind::Folder, Programs + L"Shared\\COMET2"},
        {ItemRole::Decoy, ItemKind::File, Programs + L"Shared\\COMET2\\cursor.ani"},
        {ItemRole::Decoy, ItemKind::File, Programs + L"Shared\\ADCACHE"},
        {ItemRole::Decoy, ItemKind::Folder, Programs + L"Shared\\amc"},
        {ItemRole::Decoy, ItemKind::File, Programs + L"Mixed\\xtsad.dll"},
        {ItemRole::Decoy, ItemKind::File, Programs + L"Mixed\\readme.txt"},
        {ItemRole::Decoy, ItemKind::File, L"C:\\cd_clint.dll"},
        {ItemRole::Decoy, ItemKind::Folder, Programs + L"Comet Cursor"},
    };
}

// Copies of the sleeping program, started under names of the process table;
// the copies are known files as well.
const std::vector<std::wstring> ProcessCopies = {
    L"C:\\windows\\system32\\htmdeng.exe",
    Programs + L"Comet Cursor\\mycometcursor.exe",
};

// A known file that a running program keeps open, sharing it for reading
// only: removal saves a copy, reports it and has it removed at restart.
const std::wstring HeldFile = L"C:\\windows\\system32\\amcis.dll";
// The name has no Global prefix, so the event belongs to the logon session: "release" finds it
// when run in the same session as the holding processes.
const wchar_t* const ReleaseEventName = L"QuorvexEndToEndReleaseHeldFile";

// Turns each byte into the character of the same number, which is right for ASCII. The step
// through unsigned char keeps a byte such as E9 from being sign-extended to FFE9 where char is
// signed. Text from standard input goes through FromUtf8 instead.
std::wstring Widen(const char* text) {
    std::wstring wide;
    for (; *text; ++text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

// Keeps the printed lines plain ASCII, whatever the console's code page. Each UTF-16 unit from 128
// up becomes one question mark, so the result is for reading and comparing, not for opening a path
// again.
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

// A bare name comes back whole: rfind then gives npos, and npos + 1 wraps to 0.
std::wstring FileName(const std::wstring& path) {
    return path.substr(path.rfind(L'\\') + 1);
}

// For a folder directly under the drive, such as C:\ADCACHE, this gives "C:", without the
// backslash.
std::wstring Parent(const std::wstring& path) {
    return path.substr(0, path.rfind(L'\\'));
}

// Opens the key when it is there already and creates missing keys along the path too, so planting
// a second time works on the same keys. Returns an empty RegKey on failure.
RegKey CreateKey(const RootKey& root, const std::wstring& path, REGSAM view) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root.Key, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS | view, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return RegKey(key);
}

bool SetValue(HKEY key, const wchar_t* name, const Data& data) {
    return RegSetValueExW(key, name, 0, data.Type, data.Bytes.data(),
                          static_cast<DWORD>(data.Bytes.size())) == ERROR_SUCCESS;
}

// Does one of three things, by which fields are set: writes a value into the key, writes Content
// into the key itself, or writes it into a sub-key. The key is created first in each case.
bool Plant(const RegItem& item) {
    RegKey key = CreateKey(item.Root, item.Key, item.View);
    if (!key)
        return false;
    // With Value set, SubKey and SubValue play no part. The Cydoor entry of DefaultRun, for
    // instance, becomes a value named "Cydoor" in the shared Run key.
    if (item.Value)
        return SetValue(key.get(), item.Value, item.Content);
    if (item.SubKey.empty())
        return item.Content.Type == REG_NONE || SetValue(key.get(), item.SubValue, item.Content);
    // For the Comet class this makes InprocServer32 below the CLSID key and puts the path of
    // comet.dll in its default value. An item without Content, such as the type library's "1.0",
    // gets the bare sub-key.
    RegKey sub = CreateKey(item.Root, item.Key + L"\\" + item.SubKey, item.View);
    return sub &&
           (item.Content.Type == REG_NONE || SetValue(sub.get(), item.SubValue, item.Content));
}

// Looks at the key, and at the value if one is named, but not at Content or SubKey. A key that
// lost its sub-keys is still present here; the snapshot is what shows such a loss.
bool IsPresent(const RegItem& item) {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(item.Root.Key, item.Key.c_str(), 0, KEY_READ | item.View, &raw) !=
        ERROR_SUCCESS)
        return false;
    RegKey key(raw);
    // With null for type, data and size the query reads nothing and just tells whether the value
    // exists.
    return !item.Value || RegQueryValueExW(key.get(), item.Value, nullptr, nullptr, nullptr,
                                           nullptr) == ERROR_SUCCESS;
}

// The view is part of the text because two items share a path: the trace prints as
// HKLM32\Software\Comet and the decoy as HKLM64\Software\Comet. A value follows in brackets, as in
// HKU32\.DEFAULT\...\Run [Cydoor].
std::string Describe(const RegItem& item) {
    std::string text =
        std::string(item.Root.Name) + (item.View == View64 ? "64" : "32") + "\\" + Narrow(item.Key);
    if (item.Value)
        text += " [" + Narrow(item.Value) + "]";
    return text;
}

// Climbs until it meets a path that exists, then creates the folders from there downwards as the
// calls return. The order around && matters, since CreateDirectoryW makes one level and fails when
// the parent is missing.
bool MakeFolders(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    return MakeFolders(Parent(path)) && CreateDirectoryW(path.c_str(), nullptr);
}

bool Plant(const FileItem& item) {
    if (item.Kind == ItemKind::Folder)
        return MakeFolders(item.Path);
    if (!MakeFolders(Parent(item.Path)))
        return false;
    // The attributes are set at creation, which lets a read-only file be filled as well: the
    // attribute bars later opens for writing, not this handle.
    Handle file(CreateFileW(item.Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            item.Attributes, nullptr));
    // The invalid handle is not null, so the closer would run on it. Letting go of it first
    // prevents that.
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        return false;
    }
    const std::string content = "planted by the end-to-end test\r\n";
    // WriteFile requires a place for the count when the call is not overlapped, even though the
    // count is not looked at afterwards.
    DWORD written = 0;
    return WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                     nullptr);
}

bool IsPresent(const FileItem& item) {
    const DWORD attributes = GetFileAttributesW(item.Path.c_str());
    // The comparison reads "is a folder" equals "should be a folder". The file Shared\ADCACHE is
    // thus present as long as it is a file, and would be gone if a folder of that name took its
    // place.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == (item.Kind == ItemKind::Folder);
}

// Matches by file name without regard to letter case, so a process of the same name started from
// another folder counts as well.
bool IsRunning(const std::wstring& exeName) {
    Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        if (lstrcmpiW(FileName(entry.szExeFile).c_str(), exeName.c_str()) == 0)
            return true;
    return false;
}

// Copies the sleeper and starts the copy for ten minutes, long past the test.
bool StartCopy(const std::wstring& sleeper, const std::wstring& copy) {
    // FALSE lets the copy replace a file left from an earlier run. CopyFileW makes no folders, so
    // these come first.
    if (!MakeFolders(Parent(copy)) || !CopyFileW(sleeper.c_str(), copy.c_str(), FALSE))
        return false;
    // Quoted because one of the copies lies under "Program Files". The string is kept in a
    // variable that can be written to, as CreateProcessW may change its command line in place. The
    // argument is ten minutes in milliseconds.
    std::wstring commandLine = L"\"" + copy + L"\" 600000";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &info))
        return false;
    // Closing these handles does not end the process; it runs on by itself.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    // Waits until the process shows up in the process list, so that a check right after planting
    // finds it. The pause follows each failed try: 100 times 50 ms, about five seconds at most.
    for (int tries = 0; tries < 100; ++tries, Sleep(50))
        if (IsRunning(FileName(copy)))
            return true;
    return false;
}

// Asks for the file while sharing nothing, which fails as long as another process has it open for
// reading, writing or deleting. A missing file fails with a different error and so counts as not
// locked.
bool IsLocked(const std::wstring& path) {
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.get() != INVALID_HANDLE_VALUE)
        return false;
    // Dropping the invalid handle without closing it also keeps the error code intact for the next
    // line, which a failing CloseHandle would overwrite.
    file.release();
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

std::wstring OwnPath() {
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return buffer;
}

// Runs in the holding process: opens the file, made when missing, and keeps it
// open, shared for reading only, until "release" signals the event (or for
// ten minutes at most).
int Hold(const std::wstring& path) {
    // A manual-reset event, not signalled at first: it stays set once set, so a single "release"
    // wakes every holder waiting on it. Later holders open the event that the first one made. It
    // is created before the file is opened, so by the time StartHolder sees the lock, "release"
    // can find the event.
    Handle release(CreateEventW(nullptr, TRUE, FALSE, ReleaseEventName));
    if (!release || !MakeFolders(Parent(path)))
        return 1;
    // Reading is the one access shared, so deleting or writing fails elsewhere. As this handle can
    // write, a reader must itself allow FILE_SHARE_WRITE, as SnapshotFile does. OPEN_ALWAYS makes
    // a missing file and keeps the bytes of an existing one.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        return 1;
    }
    WaitForSingleObject(release.get(), 600000);
    return 0;
}

// Starts this same program again with the command "hold", which the usage text does not list. The
// file has to be kept open by a process that outlives this one, since Windows closes a process's
// handles when it ends.
bool StartHolder(const std::wstring& path) {
    const std::wstring self = OwnPath();
    std::wstring commandLine = L"\"" + self + L"\" hold \"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    // Returns once the lock can be seen, not merely once the process has started. Otherwise a
    // removal run right afterwards could reach the file before it is held.
    for (int tries = 0; tries < 100; ++tries, Sleep(50))
        if (IsLocked(path))
            return true;
    return false;
}

// Takes the list by value, since the planted file is added to it: even without a FILE argument
// there is one file to wait for.
int Release(std::vector<std::wstring> held) {
    Handle release(OpenEventW(EVENT_MODIFY_STATE, FALSE, ReleaseEventName));
    // Fails when no event of that name exists, that is, when no holder is running any more, for
    // instance after its ten minutes are over.
    if (!release || !SetEvent(release.get()))
        return 1;
    held.push_back(HeldFile);
    // Setting the event merely wakes the holders; their files become free a moment later, when
    // they close them. So all the files are tried again for about five seconds, and a deleted one
    // counts as free.
    for (int tries = 0; tries < 100; ++tries, Sleep(50))
        if (std::none_of(held.begin(), held.end(), IsLocked))
            return 0;
    return 1;
}

std::wstring SystemDirectory() {
    wchar_t buffer[MAX_PATH] = {};
    GetSystemDirectoryW(buffer, MAX_PATH);
    return buffer;
}

// Goes on after a failure and names each item that could not be planted on standard error, so one
// run shows all of them. The exit code is 1 if there was at least one.
int PlantAll(const std::wstring& sleeper) {
    int failures = 0;
    auto report = [&](bool done, const std::string& what) {
        if (!done) {
            std::fprintf(stderr, "could not plant %s\n", what.c_str());
            ++failures;
        }
    };
    for (const RegItem& item : RegistryItems(SystemDirectory()))
        report(Plant(item), Describe(item));
    for (const FileItem& item : FileItems())
        report(Plant(item), Narrow(item.Path));
    for (const std::wstring& copy : ProcessCopies)
        report(StartCopy(sleeper, copy), "process " + Narrow(copy));
    report(StartHolder(HeldFile), "held file " + Narrow(HeldFile));
    return failures == 0 ? 0 : 1;
}

// One line holds role, state and item in this order, as in "trace gone file
// C:\ADCACHE\banner0001.gif". The item comes last because it may contain spaces.
void PrintLine(ItemRole role, bool present, const std::string& what) {
    std::printf("%s %s %s\n", RoleName(role), present ? "present" : "gone", what.c_str());
}

// Reports and does not judge: the exit code is 0 whatever is present, and the caller compares each
// state with what the role demands.
int CheckAll() {
    for (const RegItem& item : RegistryItems(SystemDirectory()))
        PrintLine(item.Role, IsPresent(item), "registry " + Describe(item));
    for (const FileItem& item : FileItems())
        PrintLine(item.Role, IsPresent(item),
                  (item.Kind == ItemKind::Folder ? "folder " : "file ") + Narrow(item.Path));
    for (const std::wstring& copy : ProcessCopies) {
        // Each copy gives two lines, one for the process and one for its file, because ending the
        // process and deleting the file are separate results.
        PrintLine(ItemRole::Trace, IsRunning(FileName(copy)), "process " + Narrow(FileName(copy)));
        PrintLine(ItemRole::Trace, IsPresent({ItemRole::Trace, ItemKind::File, copy}),
                  "file " + Narrow(copy));
    }
    // The suffix tells a file that is still held from one that is merely still there, for instance
    // after "release".
    PrintLine(ItemRole::Trace, IsPresent({ItemRole::Trace, ItemKind::File, HeldFile}),
              "file " + Narrow(HeldFile) + (IsLocked(HeldFile) ? " (held open)" : ""));
    return 0;
}

std::string Hex(const BYTE* bytes, std::size_t size) {
    std::string hex;
    char digits[4];
    for (std::size_t i = 0; i < size; ++i) {
        // Two digits for each byte, with a leading zero, keep the bytes apart: 4A 00 2F becomes
        // "4a002f". The buffer has room for both digits and the null.
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        hex += digits;
    }
    return hex;
}

// Value names are kept apart from the data by their length.
void SnapshotValues(HKEY key, const std::string& keyName, const wchar_t* only) {
    // Goes through the values by index until the call fails, which is how the end of the list
    // shows. Nothing is changed meanwhile, as that could shift the indexes.
    for (DWORD index = 0;; ++index) {
        // A value name can have 16,383 characters, so with the null the longest one fits.
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, size = 0;
        // This first call passes no data buffer and learns the size of the data; the second one
        // below fetches the data into a buffer of that size.
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS)
            break;
        // Registry names ignore letter case. The line printed further down uses the name as
        // stored, so a restore that changes its spelling still shows as a difference.
        if (only && lstrcmpiW(name, only) != 0)
            continue;
        std::vector<BYTE> data(size);
        // The length goes both ways: room in the buffer on entry, length of the name without the
        // null on return. The first call has overwritten it, so it must be set again or the second
        // would find too little room.
        nameLength = 16384;
        RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &size);
        std::printf("value %s [%s] type %lu data %s\n", keyName.c_str(),
                    Narrow(std::wstring(name, nameLength)).c_str(), type,
                    Hex(data.data(), size).c_str());
    }
}

// With onlyValue the output is limited to that value, as the rest of a shared key such as Run is
// not planted. Otherwise the key is printed with its values and then, by recursion, its sub-keys.
// Software\Cydoor gives "key HKLM\Software\Cydoor" and "value HKLM\Software\Cydoor [Version] type
// 1 data 31000000".
void SnapshotKey(const RootKey& root, const std::wstring& path, REGSAM view,
                 const wchar_t* onlyValue) {
    HKEY raw = nullptr;
    const std::string name = std::string(root.Name) + "\\" + Narrow(path);
    if (RegOpenKeyExW(root.Key, path.c_str(), 0, KEY_READ | view, &raw) != ERROR_SUCCESS) {
        std::printf("missing %s\n", name.c_str());
        return;
    }
    RegKey key(raw);
    if (onlyValue) {
        SnapshotValues(key.get(), name, onlyValue);
        return;
    }
    std::printf("key %s\n", name.c_str());
    SnapshotValues(key.get(), name, nullptr);
    for (DWORD index = 0;; ++index) {
        // A key name has at most 255 characters, plus the null. The length is set anew in each
        // round, because the call replaces it with the length of the name found.
        wchar_t sub[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key.get(), index, sub, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        // Sub-keys are taken whole, so no single value is asked for here, and they stay in the
        // view of the key above.
        SnapshotKey(root, path + L"\\" + std::wstring(sub, length), view, nullptr);
    }
}

// A folder gives its attributes and no bytes. Its contents are not walked: the planted files
// inside it have items and lines of their own.
void SnapshotFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    std::string line = "file " + Narrow(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        std::printf("%s missing\n", line.c_str());
        return;
    }
    // Sharing for writing is needed for the held file, whose holder has it open for writing too.
    // The backup flag is what lets CreateFileW open a folder.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::vector<BYTE> bytes;
    if (file.get() != INVALID_HANDLE_VALUE && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        BYTE buffer[4096];
        DWORD read = 0;
        // At the end of the file ReadFile succeeds with zero bytes, so the loop has to look at the
        // count as well as the result.
        while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
            bytes.insert(bytes.end(), buffer, buffer + read);
    } else if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
    }
    std::printf("%s attributes %lx bytes %s\n", line.c_str(), attributes,
                Hex(bytes.data(), bytes.size()).c_str());
}

// The copies and the held file are in neither item list, so they are added by hand. Two snapshots
// can be compared line by line, as items come in a fixed order.
int Snapshot() {
    for (const RegItem& item : RegistryItems(SystemDirectory()))
        if (item.Role == ItemRole::Trace)
            SnapshotKey(item.Root, item.Key, item.View, item.Value);
    for (const FileItem& item : FileItems())
        if (item.Role == ItemRole::Trace)
            SnapshotFile(item.Path);
    for (const std::wstring& copy : ProcessCopies)
        SnapshotFile(copy);
    SnapshotFile(HeldFile);
    return 0;
}

std::wstring FromUtf8(const std::string& text) {
    // One wide character for each byte is enough room, since UTF-8 needs at least as many bytes as
    // UTF-16 needs units: two bytes for an accented letter that takes one unit, four for a pair of
    // units. The string is then cut to the length really written.
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            static_cast<int>(wide.size()))));
    return wide;
}

std::vector<std::string> SplitBars(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t bar = line.find('|', start);
        // After the last bar, bar is npos and the count is huge, which substr cuts to the end of
        // the line. An empty last field is kept: "registry|HKEY_USERS|.DEFAULT\Software\Cydoor|"
        // gives four fields, the fourth empty.
        fields.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos)
            return fields;
        start = bar + 1;
    }
}

// A finding names its root in the long form, compared here without regard to letter case. For a
// name outside the table the result is null, and FindingExists answers "gone".
const RootKey* RootNamed(const std::string& name) {
    static const std::pair<const char*, const RootKey*> roots[] = {
        {"HKEY_LOCAL_MACHINE", &HKLM},
        {"HKEY_CURRENT_USER", &HKCU},
        {"HKEY_CLASSES_ROOT", &HKCR},
        {"HKEY_USERS", &HKU},
    };
    for (const auto& [rootName, root] : roots)
        if (lstrcmpiA(rootName, name.c_str()) == 0)
            return root;
    return nullptr;
}

bool FindingExists(const std::string& line) {
    const std::vector<std::string> fields = SplitBars(line);
    if (fields.size() != 4)
        return false;
    const std::wstring path = FromUtf8(fields[2]);
    // Each kind other than "registry" is taken as a path, and the root and value fields are
    // ignored. The prefix lifts the usual length limit and switches off path clean-up, so a name
    // ending in a dot or space is looked up as it stands.
    if (fields[0] != "registry")
        return GetFileAttributesW((L"\\\\?\\" + path).c_str()) != INVALID_FILE_ATTRIBUTES;
    const RootKey* root = RootNamed(fields[1]);
    if (!root)
        return false;
    const std::wstring value = FromUtf8(fields[3]);
    // The role is there to fill the field; IsPresent does not look at it. The view is left at its
    // default, the 32-bit one. The pointer into value stays good because value lives until the
    // call returns.
    return IsPresent({ItemRole::Trace, *root, path, value.empty() ? nullptr : value.c_str()});
}

int Exists() {
    char buffer[65536];
    // Each line read gets one answer in the same order, so the caller can pair them up; a line
    // that cannot be understood is answered with "gone".
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        std::string line = buffer;
        // Takes off a carriage return as well, which would otherwise end up in the last field and
        // make a value name that matches nothing.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        std::printf("%s\n", FindingExists(line) ? "present" : "gone");
    }
    return 0;
}

} // namespace

// The exit code is 0 for success, 1 when a command failed and 2 for a command or number of
// arguments that fits none. "release" alone takes any number of files.
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "plant" && argc == 3)
        return PlantAll(Widen(argv[2]));
    if (command == "hold" && argc == 3)
        return Hold(Widen(argv[2]));
    if (command == "keep-open" && argc == 3)
        return StartHolder(Widen(argv[2])) ? 0 : 1;
    if (command == "release") {
        std::vector<std::wstring> held;
        for (int i = 2; i < argc; ++i)
            held.push_back(Widen(argv[i]));
        return Release(std::move(held));
    }
    if (command == "check" && argc == 2)
        return CheckAll();
    if (command == "snapshot" && argc == 2)
        return Snapshot();
    if (command == "exists" && argc == 2)
        return Exists();
    std::fprintf(
        stderr,
        "usage: PlantTraces plant SLEEPER.exe | keep-open FILE | release [FILE...] | check | "
        "snapshot | exists\n");
    return 2;
}
