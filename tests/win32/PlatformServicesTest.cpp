// The Windows system services against the real registry, process list and
// file system (run under Wine by scripts/wine-run, in a scratch prefix).
#include "RawRegistry.h"
#include "WineFiles.h"
#include "commandline/JsonReport.h"
#include "engine/core/Text.h"
#include "platform/win32/AnsiText.h"
#include "platform/win32/LongPath.h"
#include "window/win32/Win32Desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace quorvex {
namespace {

using namespace rawregistry;
using namespace winetree;
using win32::Utf8ToWide;
using win32::WideToUtf8;

// ---------------------------------------------------------------- registry

constexpr const wchar_t* TestKey = L"Software\\QuorvexTest";
const std::string Greeting = "Gr\xC3\xBC\xC3\x9F"
                             "e"; // "Grüße": text outside ASCII

const std::vector<std::uint8_t> Blob = {1, 2, 3, 0, 255};

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeleteTree(HKEY_CURRENT_USER, TestKey, KEY_WOW64_32KEY);
        win32::RegKey key = CreateKey(HKEY_CURRENT_USER, TestKey, KEY_WOW64_32KEY);
        ASSERT_TRUE(key);
        SetText(key.Get(), L"", L"default text");
        SetText(key.Get(), L"Text", Utf8ToWide(Greeting));
        SetText(key.Get(), L"Expand", L"%TEMP%\\x", REG_EXPAND_SZ);
        DWORD number = 0x12345678;
        SetValue(key.Get(), L"Number", REG_DWORD, &number, sizeof number);
        SetValue(key.Get(), L"Blob", REG_BINARY, Blob.data(), Blob.size());
        const wchar_t multi[] = L"one\0two\0";
        SetValue(key.Get(), L"Multi", REG_MULTI_SZ, multi, sizeof multi);
        // Created out of order: the registry enumerates its own way.
        for (const wchar_t* sub : {L"Zeta", L"Alpha", L"Mid\\Deep\\Deeper", L"Mid\\Side"})
            ASSERT_TRUE(CreateKey(key.Get(), sub, KEY_WOW64_32KEY));
    }
    void TearDown() override { DeleteTree(HKEY_CURRENT_USER, TestKey, KEY_WOW64_32KEY); }

    std::unique_ptr<Registry> OpenTestKey(RegAccess access) {
        auto registry = services_.CreateRegistry(access);
        registry->SetRoot(RegRoot::CurrentUser);
        EXPECT_TRUE(registry->OpenKey("Software\\QuorvexTest", false));
        return registry;
    }

    Win32SystemServices services_;
};

TEST_F(RegistryTest, ReadsTextOnlyFromTextValues) {
    auto registry = OpenTestKey(RegAccess::Read);
    struct Case {
        const char* Name;
        std::optional<std::string> Expected;
    };
    const Case cases[] = {
        {"", "default text"},   {"Text", Greeting},
        {"TEXT", Greeting},     {"Expand", "%TEMP%\\x"}, // stored text, not expanded
        {"Missing", ""},        {"Number", std::nullopt},
        {"Blob", std::nullopt}, {"Multi", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry->ReadString(c.Name), c.Expected) << c.Name;
}

TEST_F(RegistryTest, ReadsNumbersAndBinaryOnlyFromTheirTypes) {
    auto registry = OpenTestKey(RegAccess::Read);
    EXPECT_EQ(registry->ReadInteger("Number"), 0x12345678u);
    EXPECT_EQ(registry->ReadInteger("Blob"), std::nullopt);
    EXPECT_EQ(registry->ReadInteger("Missing"), std::nullopt);
    EXPECT_EQ(registry->ReadBinaryData("Blob"), Blob);
    EXPECT_EQ(registry->ReadBinaryData("Text"), std::nullopt);
    EXPECT_EQ(registry->ReadBinaryData("Missing"), std::nullopt);
}

TEST_F(RegistryTest, ReportsTypeAndStoredSizeOfValues) {
    auto registry = OpenTestKey(RegAccess::Read);
    struct Case {
        const char* Name;
        RegDataType Type;
        std::uint32_t Size;
    };
    const Case cases[] = {
        {"Text", RegDataType::String, 6 * sizeof(wchar_t)}, // five letters and the terminator
        {"Expand", RegDataType::ExpandString, 9 * sizeof(wchar_t)},
        {"Number", RegDataType::Integer, 4},
        {"Blob", RegDataType::Binary, 5},
        {"Multi", RegDataType::MultiString, 9 * sizeof(wchar_t)},
    };
    for (const Case& c : cases) {
        auto info = registry->GetDataInfo(c.Name);
        ASSERT_TRUE(info) << c.Name;
        EXPECT_EQ(info->Type, c.Type) << c.Name;
        EXPECT_EQ(info->Size, c.Size) << c.Name;
    }
    EXPECT_FALSE(registry->GetDataInfo("Missing"));
}

TEST_F(RegistryTest, ValueExistsForEveryTypeAndTheDefaultValue) {
    auto registry = OpenTestKey(RegAccess::Read);
    for (const char* name : {"", "Text", "number", "Blob", "Multi"})
        EXPECT_TRUE(registry->ValueExists(name)) << name;
    EXPECT_FALSE(registry->ValueExists("Missing"));
    ASSERT_TRUE(registry->OpenKey("Zeta", false));
    EXPECT_FALSE(registry->ValueExists("")); // no default value set
}

TEST_F(RegistryTest, PathsAreRelativeToTheOpenKeyElseToTheRoot) {
    auto registry = services_.CreateRegistry(RegAccess::Read);
    registry->SetRoot(RegRoot::CurrentUser);
    EXPECT_TRUE(registry->KeyExists("Software\\QuorvexTest\\Mid\\Deep"));
    ASSERT_TRUE(registry->OpenKey("Software", false));
    ASSERT_TRUE(registry->OpenKey("quorvextest\\MID", false));
    EXPECT_TRUE(registry->KeyExists("Deep\\Deeper"));
    EXPECT_FALSE(registry->KeyExists("Software")); // not looked up from the root
    EXPECT_EQ(registry->GetKeyNames(), (std::vector<std::string>{"Deep", "Side"}));

    registry->SetRoot(RegRoot::CurrentUser); // closes the key
    EXPECT_TRUE(registry->KeyExists("Software\\QuorvexTest"));
    EXPECT_TRUE(registry->OpenKey("\\Software\\QuorvexTest\\", false));
    EXPECT_EQ(registry->ReadString("Text"), Greeting);
}

TEST_F(RegistryTest, FailedOpenLeavesNoKeyOpen) {
    auto registry = OpenTestKey(RegAccess::Read);
    EXPECT_FALSE(registry->OpenKey("Nowhere", false));
    EXPECT_FALSE(registry->ValueExists("Text"));
    EXPECT_EQ(registry->ReadString("Text"), "");
    EXPECT_TRUE(registry->GetKeyNames().empty());
    EXPECT_TRUE(registry->KeyExists("Software\\QuorvexTest")); // from the root again
}

TEST_F(RegistryTest, ListsSubKeyNamesInEnumerationOrder) {
    auto registry = OpenTestKey(RegAccess::Read);
    EXPECT_EQ(registry->GetKeyNames(), (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
}

TEST_F(RegistryTest, WritesOnlyWithWriteAccess) {
    auto reader = OpenTestKey(RegAccess::Read);
    EXPECT_EQ(reader->WriteString("New", "x").Text(), "access denied");

    auto writer = OpenTestKey(RegAccess::ReadWrite);
    ASSERT_TRUE(writer->OpenKey("Created\\Below", true));
    EXPECT_TRUE(writer->WriteString("Text", Greeting));
    EXPECT_TRUE(writer->WriteInteger("Number", 0xFFFFFFFEu));

    win32::RegKey raw;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\QuorvexTest\\Created\\Below", 0,
                            KEY_READ, raw.Receive()),
              ERROR_SUCCESS);
    wchar_t text[32] = {};
    DWORD type = 0;
    DWORD size = sizeof text;
    ASSERT_EQ(
        RegQueryValueExW(raw.Get(), L"Text", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(text), Utf8ToWide(Greeting));
    EXPECT_EQ(writer->ReadInteger("Number"), 0xFFFFFFFEu);
}

TEST_F(RegistryTest, DeletesValues) {
    auto registry = OpenTestKey(RegAccess::ReadWrite);
    EXPECT_TRUE(registry->DeleteValue("blob"));
    EXPECT_FALSE(registry->ValueExists("Blob"));
    EXPECT_EQ(registry->DeleteValue("Blob").Text(), "not removed: error 2");
    EXPECT_TRUE(registry->ValueExists("Text"));
}

TEST_F(RegistryTest, DeletesAKeyWithAllItsSubKeys) {
    auto registry = services_.CreateRegistry(RegAccess::ReadWrite);
    registry->SetRoot(RegRoot::CurrentUser);
    EXPECT_TRUE(registry->DeleteKey("Software\\QuorvexTest\\Mid"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\QuorvexTest\\Mid", 0));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\QuorvexTest\\Alpha", 0));
    EXPECT_EQ(registry->DeleteKey("Software\\QuorvexTest\\Mid").Text(), "not removed: error 2");
    EXPECT_EQ(registry->DeleteKey("Software\\Nowhere\\Mid").Text(), "not removed: error 2");
}

TEST_F(RegistryTest, DeletesKeysRelativeToTheOpenKey) {
    auto registry = OpenTestKey(RegAccess::ReadWrite);
    EXPECT_TRUE(registry->DeleteKey("Mid\\Deep"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\QuorvexTest\\Mid\\Deep", 0));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"Software\\QuorvexTest\\Mid\\Side", 0));
    EXPECT_EQ(registry->DeleteKey("").Text(), "not removed"); // never the open key itself
}

// The scan and the removal see the 32-bit view of the local machine, where
// the families' 32-bit installers wrote.
class RegistryViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HasTwoViews())
            GTEST_SKIP() << "32-bit Windows has one registry view: nothing to tell apart";
        TearDown();
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, L"Software\\QuorvexTest\\A\\B", KEY_WOW64_32KEY));
        ASSERT_TRUE(CreateKey(HKEY_LOCAL_MACHINE, L"Software\\QuorvexTest64Only", KEY_WOW64_64KEY));
    }
    void TearDown() override {
        DeleteTree(HKEY_LOCAL_MACHINE, L"Software\\QuorvexTest", KEY_WOW64_32KEY);
        DeleteTree(HKEY_LOCAL_MACHINE, L"Software\\QuorvexTest64Only", KEY_WOW64_64KEY);
    }
    Win32SystemServices services_;
};

TEST_F(RegistryViewTest, FindsKeysOfThe32BitViewOnly) {
    auto registry = services_.CreateRegistry(RegAccess::Read);
    registry->SetRoot(RegRoot::LocalMachine);
    EXPECT_TRUE(registry->KeyExists("Software\\QuorvexTest\\A"));
    EXPECT_FALSE(registry->KeyExists("Software\\QuorvexTest64Only"));
    ASSERT_TRUE(registry->OpenKey("Software", false));
    auto names = registry->GetKeyNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "QuorvexTest"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "QuorvexTest64Only"), names.end());
}

TEST_F(RegistryViewTest, CreatesAndDeletesInThe32BitView) {
    auto registry = services_.CreateRegistry(RegAccess::ReadWrite);
    registry->SetRoot(RegRoot::LocalMachine);
    ASSERT_TRUE(registry->OpenKey("Software\\QuorvexTest\\Created", true));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\QuorvexTest\\Created",
                          KEY_WOW64_64KEY));

    registry->SetRoot(RegRoot::LocalMachine);
    EXPECT_TRUE(registry->DeleteKey("Software\\QuorvexTest"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\QuorvexTest", KEY_WOW64_32KEY));
    EXPECT_EQ(registry->DeleteKey("Software\\QuorvexTest64Only").Text(), "not removed: error 2");
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\QuorvexTest64Only", KEY_WOW64_64KEY));
}

// ------------------------------------------------------------------ files

std::vector<FindData> ListAll(SystemServices& services, const std::string& pattern) {
    std::vector<FindData> entries;
    FindData data;
    auto find = services.FindFirst(pattern, data);
    if (!find)
        return entries;
    do
        entries.push_back(data);
    while (find->Next(data));
    return entries;
}

const FindData* Named(const std::vector<FindData>& entries, std::string_view name) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const FindData& e) { return e.Name == name; });
    return it == entries.end() ? nullptr : &*it;
}

class FilesTest : public ::testing::Test {
  protected:
    Win32SystemServices services_;
    const ScratchFolder folder_{"QuorvexTest"};
};

TEST_F(FilesTest, FindFirstListsEveryEntryWithItsAttributes) {
    ASSERT_TRUE(MakeFile(folder_ / "plain.txt"));
    ASSERT_TRUE(MakeFile(folder_ / "hidden.dat", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(MakeFile(folder_ / "system.sys", FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(MakeFile(folder_ / "readonly.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFolder(folder_ / "Sub"));

    auto entries = ListAll(services_, folder_ / "*.*");
    std::set<std::string> names;
    for (const FindData& e : entries)
        names.insert(e.Name);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "plain.txt", "hidden.dat", "system.sys",
                                            "readonly.txt", "Sub"}));
    ASSERT_EQ(entries.size(), names.size());
    EXPECT_TRUE(Named(entries, ".")->Attributes & AttrDirectory);
    EXPECT_TRUE(Named(entries, "hidden.dat")->Attributes & AttrHidden);
    EXPECT_TRUE(Named(entries, "system.sys")->Attributes & AttrSystem);
    EXPECT_TRUE(Named(entries, "readonly.txt")->Attributes & AttrReadOnly);
    EXPECT_TRUE(Named(entries, "Sub")->Attributes & AttrDirectory);
    EXPECT_FALSE(Named(entries, "plain.txt")->Attributes & AttrDirectory);
}

TEST_F(FilesTest, NameLookupIgnoresLetterCase) {
    ASSERT_TRUE(MakeFile(folder_ / "CD_Load.exe"));
    ASSERT_TRUE(MakeFolder(folder_ / "COMET.DLL"));
    FindData data;
    ASSERT_TRUE(services_.FindFirst(folder_ / "cd_load.EXE", data));
    EXPECT_EQ(data.Name, "CD_Load.exe");
    ASSERT_TRUE(services_.FindFirst(folder_ / "comet.dll", data));
    EXPECT_EQ(data.Name, "COMET.DLL");
    EXPECT_TRUE(data.Attributes & AttrDirectory);
    EXPECT_FALSE(services_.FindFirst(folder_ / "tsad.dll", data));
    EXPECT_FALSE(services_.FindFirst(folder_ / "Missing\\*.*", data));
}

TEST_F(FilesTest, FindFirstGivesShortNamesOfLongNames) {
    ASSERT_TRUE(MakeFile(folder_ / "A Long File Name.text"));
    ASSERT_TRUE(MakeFile(folder_ / "SHORT.TXT"));
    FindData data;
    ASSERT_TRUE(services_.FindFirst(folder_ / "a long file name.text", data));
    EXPECT_FALSE(data.AlternateName.empty());
    EXPECT_LE(data.AlternateName.size(), 12u);
    EXPECT_NE(data.AlternateName.find('~'), std::string::npos) << data.AlternateName;
    FindData byShortName;
    ASSERT_TRUE(services_.FindFirst(folder_ / data.AlternateName, byShortName));
    EXPECT_EQ(byShortName.Name, "A Long File Name.text");

    ASSERT_TRUE(services_.FindFirst(folder_ / "short.txt", data));
    EXPECT_EQ(data.AlternateName, ""); // a name that is its own short name
}

TEST_F(FilesTest, TellsFilesFromFolders) {
    ASSERT_TRUE(MakeFile(folder_ / "file.txt"));
    ASSERT_TRUE(MakeFolder(folder_ / "Sub"));
    struct Case {
        std::string Path;
        bool IsFile;
        bool IsFolder;
    };
    const Case cases[] = {
        {folder_ / "file.txt", true, false}, {folder_ / "FILE.TXT", true, false},
        {folder_ / "Sub", false, true},      {folder_ / "Sub\\", false, true},
        {folder_ / "missing", false, false}, {folder_ / "missing\\file.txt", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(services_.FileExists(c.Path), c.IsFile) << c.Path;
        EXPECT_EQ(services_.DirectoryExists(c.Path), c.IsFolder) << c.Path;
    }
}

TEST_F(FilesTest, DeletesFilesAndEmptyFoldersOnly) {
    ASSERT_TRUE(MakeFile(folder_ / "file.txt"));
    ASSERT_TRUE(MakeFile(folder_ / "readonly.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFolder(folder_ / "Empty"));
    ASSERT_TRUE(MakeFolder(folder_ / "Full"));
    ASSERT_TRUE(MakeFile(folder_ / "Full\\inside.txt"));

    EXPECT_TRUE(services_.DeleteFile(folder_ / "file.txt"));
    EXPECT_FALSE(Exists(folder_ / "file.txt"));
    EXPECT_EQ(services_.DeleteFile(folder_ / "file.txt").Text(), "not removed: error 2");
    EXPECT_EQ(services_.DeleteFile(folder_ / "readonly.txt").Text(),
              "access denied"); // as the system refuses it
    EXPECT_TRUE(Exists(folder_ / "readonly.txt"));

    EXPECT_TRUE(services_.RemoveDirectory(folder_ / "Empty"));
    EXPECT_FALSE(Exists(folder_ / "Empty"));
    EXPECT_EQ(services_.RemoveDirectory(folder_ / "Full").Text(), "not removed: error 145");
    EXPECT_TRUE(Exists(folder_ / "Full\\inside.txt"));
}

TEST_F(FilesTest, AReportThatFitsTheAnsiCodePageIsWrittenInItAndReplacesALongerOne) {
    ASSERT_EQ(GetACP(), 1252u) << "the expected bytes are those of Wine's default code page";
    const std::string path = folder_ / "report.txt";
    ASSERT_TRUE(MakeFile(path, FILE_ATTRIBUTE_NORMAL, std::string(64, 'x')));
    EXPECT_TRUE(services_.WriteReportFile(path, Greeting + "\r\nend\r\n"));
    EXPECT_EQ(FileContent(path), "Gr\xFC\xDF"
                                 "e\r\nend\r\n");
}

TEST_F(FilesTest, HandlesPathsLongerThanMaxPath) {
    std::string deep = folder_.Path();
    std::string top;
    while (deep.size() <= 300) {
        deep += "\\" + std::string(40, 'd') + std::to_string(deep.size());
        ASSERT_TRUE(MakeFolder(deep));
        if (top.empty())
            top = deep;
    }
    std::string file = deep + "\\deep file.txt";
    ASSERT_TRUE(MakeFile(file));

    EXPECT_TRUE(services_.DirectoryExists(deep));
    EXPECT_TRUE(services_.FileExists(file));
    auto entries = ListAll(services_, deep + "\\*.*");
    EXPECT_TRUE(Named(entries, "deep file.txt"));
    EXPECT_EQ(services_.FullPath(deep + "\\..\\" + deep.substr(deep.rfind('\\') + 1)), deep);
    EXPECT_TRUE(services_.DeleteFile(file));
    EXPECT_FALSE(services_.FileExists(file));

    ASSERT_TRUE(MakeFile(file));
    EXPECT_TRUE(services_.DeleteTree(top));
    EXPECT_FALSE(Exists(top));
}

TEST_F(FilesTest, SystemFoldersComeWithoutTrailingBackslash) {
    std::string windows = services_.WindowsDirectory();
    std::string system = services_.SystemDirectory();
    EXPECT_TRUE(services_.DirectoryExists(windows)) << windows;
    EXPECT_TRUE(services_.DirectoryExists(system)) << system;
    EXPECT_NE(windows.back(), '\\');
    EXPECT_TRUE(SameTextAscii(system, windows + "\\system32")) << system;
    EXPECT_EQ(ExtractFileDrive(windows).size(), 2u);
}

TEST_F(FilesTest, ExecutableAndFullPathsAreInTheUsualForm) {
    std::string exe = services_.ExecutablePath();
    EXPECT_TRUE(SameTextAscii(exe.substr(exe.rfind('\\') + 1), "PlatformServicesTest.exe")) << exe;
    EXPECT_TRUE(services_.FileExists(exe));
    EXPECT_FALSE(exe.starts_with("\\\\?\\"));

    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    std::string folder = WideToUtf8(current);
    if (folder.back() != '\\')
        folder += '\\';
    EXPECT_EQ(services_.FullPath("alert.wave"), folder + "alert.wave");
    EXPECT_EQ(services_.FullPath(folder_ / "a\\..\\b.txt"), folder_ / "b.txt");
}

// Wine accepts long paths without the prefix as well; Windows needs it.
TEST(LongPathTest, FileCallsGetTheLongFormAndCallersTheUsualOne) {
    struct Case {
        const char* Path;
        const wchar_t* LongForm;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\..\\Temp\\*.*", L"\\\\?\\C:\\Temp\\*.*"},
        {"C:/WINDOWS/system32", L"\\\\?\\C:\\WINDOWS\\system32"},
        {"\\\\server\\share\\dir", L"\\\\?\\UNC\\server\\share\\dir"},
        {"\\\\?\\C:\\already", L"\\\\?\\C:\\already"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win32::ToLongPath(c.Path), c.LongForm) << c.Path;
        EXPECT_FALSE(win32::WithoutLongPrefix(c.LongForm).starts_with(L"\\\\?")) << c.Path;
    }
    EXPECT_EQ(win32::WithoutLongPrefix(L"\\\\?\\UNC\\server\\share\\dir"),
              L"\\\\server\\share\\dir");
}

// --------------------------------------------------------------- tree delete

class DeleteTreeTest : public ::testing::Test {
  protected:
    Win32SystemServices services_;
    const ScratchFolder folder_{"QuorvexTest"};
};

TEST_F(DeleteTreeTest, DeletesNestedTreeWithProtectedEntries) {
    std::string tree = folder_ / "Tree";
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(MakeFile(tree + "\\a.txt"));
    ASSERT_TRUE(MakeFile(tree + "\\readonly.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFile(tree + "\\hidden.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(MakeFolder(tree + "\\Sub"));
    ASSERT_TRUE(MakeFolder(tree + "\\Sub\\Nested"));
    ASSERT_TRUE(MakeFile(tree + "\\Sub\\Nested\\deep.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFolder(tree + "\\Sub\\Locked"));
    ASSERT_TRUE(MakeFile(tree + "\\Sub\\Locked\\x.txt"));
    SetFileAttributesW(LongForm(tree + "\\Sub\\Locked").c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_TRUE(services_.DeleteTree(tree));
    EXPECT_FALSE(Exists(tree));
    EXPECT_TRUE(Exists(folder_.Path()));
}

TEST_F(DeleteTreeTest, RefusesWhatIsNoFolder) {
    ASSERT_TRUE(MakeFile(folder_ / "file.txt"));
    EXPECT_EQ(services_.DeleteTree(folder_ / "file.txt").Text(), "not removed: error 267");
    EXPECT_TRUE(Exists(folder_ / "file.txt"));
    EXPECT_EQ(services_.DeleteTree(folder_ / "Missing").Text(), "not removed: error 2");
}

TEST_F(DeleteTreeTest, ReportsAFileThatCannotBeDeleted) {
    std::string tree = folder_ / "Tree";
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(MakeFile(tree + "\\free.txt"));
    win32::FileHandle held(CreateFileW(LongForm(tree + "\\held.txt").c_str(), GENERIC_WRITE, 0,
                                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_EQ(services_.DeleteTree(tree).Text(), "in use");
    EXPECT_TRUE(Exists(tree + "\\held.txt"));
    EXPECT_FALSE(Exists(tree + "\\free.txt"));
}

TEST_F(DeleteTreeTest, NeverDescendsIntoAFolderLink) {
    std::string outside = folder_ / "Outside";
    ASSERT_TRUE(MakeFolder(outside));
    ASSERT_TRUE(MakeFile(outside + "\\keep.txt"));
    ASSERT_TRUE(MakeFolder(outside + "\\Inner"));
    ASSERT_TRUE(MakeFile(outside + "\\Inner\\keep too.txt", FILE_ATTRIBUTE_READONLY));
    std::string tree = folder_ / "Tree";
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(MakeFile(tree + "\\plain.txt"));
    ASSERT_TRUE(MakeFolder(tree + "\\Sub"));
    std::string link = tree + "\\Sub\\Link";

    const char* kind = MakeFolderLink(link, outside);
    if (!kind)
        GTEST_SKIP() << "no kind of folder link can be made here";
    std::printf("[ measured ] folder link made as: %s\n", kind);
    auto listed = ListAll(services_, tree + "\\Sub\\*.*");
    ASSERT_TRUE(Named(listed, "Link"));
    EXPECT_EQ(Named(listed, "Link")->Attributes & (AttrDirectory | AttrReparsePoint),
              AttrDirectory | AttrReparsePoint)
        << kind;

    const bool deleted = static_cast<bool>(services_.DeleteTree(tree));

    EXPECT_TRUE(Exists(outside + "\\keep.txt")) << kind;
    EXPECT_TRUE(Exists(outside + "\\Inner\\keep too.txt")) << kind;
    EXPECT_FALSE(Exists(tree + "\\plain.txt"));
    if (IsFolderLink(link)) { // the system keeps the link (Wine does)
        EXPECT_FALSE(deleted);
        EXPECT_TRUE(Exists(tree + "\\Sub"));
    } else {
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(Exists(tree));
    }
}

// -------------------------------------------------------------- processes

// The sleeping helper, copied under the name of a spyware program.
class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string exe = services_.ExecutablePath();
        std::string helper = exe.substr(0, exe.rfind('\\')) + "\\SleepingProcess.exe";
        copy_ = folder_ / "TSADBOT.EXE";
        ASSERT_TRUE(CopyFileW(Utf8ToWide(helper).c_str(), Utf8ToWide(copy_).c_str(), FALSE))
            << helper;
        std::wstring commandLine = L"\"" + Utf8ToWide(copy_) + L"\" 60000";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessW(Utf8ToWide(copy_).c_str(), commandLine.data(), nullptr, nullptr,
                                   FALSE, 0, nullptr, nullptr, &startup, &info));
        process_.Reset(info.hProcess);
        win32::ProcessHandle thread(info.hThread);
        processId_ = info.dwProcessId;
    }
    void TearDown() override {
        if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.Get(), 1);
            WaitForSingleObject(process_.Get(), 10000);
        }
        process_.Reset(); // releases the executable, so the folder can go
    }

    std::optional<ProcessEntry> FindInSnapshot(std::uint32_t processId) {
        auto snapshot = services_.CreateProcessSnapshot();
        if (!snapshot)
            return std::nullopt;
        ProcessEntry entry;
        for (bool more = snapshot->First(entry); more; more = snapshot->Next(entry))
            if (entry.ProcessId == processId)
                return entry;
        return std::nullopt;
    }

    Win32SystemServices services_;
    const ScratchFolder folder_{"QuorvexTest"};
    std::string copy_;
    win32::ProcessHandle process_;
    std::uint32_t processId_ = 0;
};

TEST_F(ProcessTest, SnapshotNamesTheExecutable) {
    auto entry = FindInSnapshot(processId_);
    ASSERT_TRUE(entry);
    std::printf("[ measured ] snapshot names the process: %s\n", entry->ExeFile.c_str());
    // Windows and Wine both report the bare file name, as it was started.
    EXPECT_EQ(entry->ExeFile, "TSADBOT.EXE");
    auto self = FindInSnapshot(GetCurrentProcessId());
    ASSERT_TRUE(self);
    EXPECT_TRUE(SameTextAscii(self->ExeFile, "PlatformServicesTest.exe")) << self->ExeFile;
}

TEST_F(ProcessTest, TerminatesWithExitCodeZero) {
    EXPECT_TRUE(services_.TerminateProcessById(processId_));
    ASSERT_EQ(WaitForSingleObject(process_.Get(), 10000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(process_.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(FindInSnapshot(processId_));
}

TEST_F(ProcessTest, TerminatingAMissingProcessFails) {
    EXPECT_FALSE(services_.TerminateProcessById(0xFFFFFFF0u));
}

// ------------------------------------------------------------------- other

TEST(OtherServicesTest, DateAndTimeTextsAreFilled) {
    Win32SystemServices services;
    std::string date = services.CurrentDateText();
    std::string time = services.CurrentTimeText();
    EXPECT_NE(date.find_first_of("0123456789"), std::string::npos) << date;
    EXPECT_NE(time.find_first_of("0123456789"), std::string::npos) << time;
    EXPECT_EQ(date.find('\0'), std::string::npos);
    EXPECT_EQ(time.find('\0'), std::string::npos);
}

LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP)
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(OtherServicesTest, ProcessMessagesDispatchesAndKeepsTheQuitRequest) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuorvexCountingWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, windowClass.hInstance, nullptr);
    ASSERT_TRUE(window);
    int received = 0;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));

    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    PostQuitMessage(42);
    Win32Desktop().ProcessMessages();

    EXPECT_EQ(received, 2);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 42u);
    DestroyWindow(window);
}

TEST(OtherServicesTest, UtcTimeAndTickCountComeFromTheSystem) {
    Win32SystemServices services;
    auto reading = [] {
        SYSTEMTIME t;
        GetSystemTime(&t);
        return Iso8601({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
    };
    // The text sorts as the moments do; the second may turn between readings.
    const std::string before = reading();
    const std::string now = Iso8601(services.CurrentUtcTime());
    const std::string after = reading();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);

    // The system's own count, read around ours (its low 32 bits are
    // GetTickCount's); it moves in steps of the timer's resolution, so only
    // the order is certain, never how far 50 ms of sleep move it (seen: 38).
    const DWORD tickBefore = GetTickCount();
    const std::uint64_t start = services.TickCount();
    const DWORD tickAfter = GetTickCount();
    EXPECT_LE(tickBefore, static_cast<DWORD>(start));
    EXPECT_LE(static_cast<DWORD>(start), tickAfter);
    Sleep(50);
    EXPECT_GT(services.TickCount(), start);
}

// Wine names the computer after its host (measured: host "vm", computer
// "VM"): the host name up to its first dot, in capitals, cut to the length
// Windows allows.
TEST(OtherServicesTest, ComputerNameIsTheHostsUnderWine) {
    if (!UnderWine())
        GTEST_SKIP() << "only under Wine is the name known beforehand";
    std::string host = FileContent("Z:\\proc\\sys\\kernel\\hostname");
    host = host.substr(0, host.find_first_of(".\n"));
    ASSERT_FALSE(host.empty()) << "the host name cannot be read";
    EXPECT_EQ(Win32SystemServices().ComputerName(),
              AsciiUpper(host.substr(0, MAX_COMPUTERNAME_LENGTH)))
        << "host " << host;
}

// Wine takes the ANSI code page from the locale; the tests run with en-US (1252).
TEST(AnsiTextTest, ExactlyOnlyWhatTheCodePageHolds) {
    ASSERT_EQ(GetACP(), 1252u);
    struct Case {
        std::string text;
        std::optional<std::string> exactly;
        std::string report;
    } cases[] = {
        {"C:\\plain.txt", "C:\\plain.txt", "C:\\plain.txt"},
        {Greeting,
         "Gr\xFC\xDF"
         "e",
         "Gr\xFC\xDF"
         "e"},
        {"snow \xE2\x98\x83", std::nullopt, "\xEF\xBB\xBFsnow \xE2\x98\x83"},
        // U+0100 has a best-fit look-alike, "A": not exact.
        {"\xC4\x80", std::nullopt, "\xEF\xBB\xBF\xC4\x80"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win32::Utf8ToAnsiExactly(c.text), c.exactly) << c.text;
        EXPECT_EQ(win32::ReportBytes(c.text), c.report) << c.text;
    }
}

TEST_F(FilesTest, WritesFilesByteForByteAndFailsWhereNoFileCanBe) {
    const std::string bytes = "{\"path\": \"C:\\\\Snow \xE2\x98\x83\"}\n\xFF";
    const std::string path = folder_ / "Snow \xE2\x98\x83.json";
    ASSERT_TRUE(services_.WriteBinaryFile(path, bytes));
    win32::FileHandle file(
        CreateFileW(LongForm(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    std::string read(64, '\0');
    DWORD count = 0;
    ASSERT_TRUE(
        ReadFile(file.Get(), read.data(), static_cast<DWORD>(read.size()), &count, nullptr));
    read.resize(count);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(services_.WriteBinaryFile(folder_ / "missing folder\\f.json", bytes).Text(),
              "not removed: error 2");
}

} // namespace
} // namespace quorvex
