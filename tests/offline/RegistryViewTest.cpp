// Which keys the offline registry shows through each view, on a 32-bit XP,
// a 64-bit Vista (all of Software\Classes redirected) and a 64-bit Windows 10
// (Classes shared, some of its keys redirected), and how values read.
#include "platform/offline/OfflineSystemServices.h"

#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

namespace quorvex::offline {
namespace {

using fixtures::FixtureInstallation;
using fixtures::WindowsKind;

constexpr RegRoot LM = RegRoot::LocalMachine, CR = RegRoot::ClassesRoot, CU = RegRoot::CurrentUser,
                  US = RegRoot::Users;

// Markers at the physical places a view may or may not lead to.
void PlantMarkers(FixtureInstallation& f) {
    for (const char* key :
         {"Marker64", "Classes\\SharedClass", "Classes\\CLSID\\{64}", "Classes\\TypeLib\\{Shared}",
          "Microsoft\\Windows\\CurrentVersion\\App Paths\\shared.exe"})
        ASSERT_NE(f.Software().Key(key), 0u) << key;
    // A Wow6432Node key makes an installation 64-bit: none on XP.
    if (f.Kind() != WindowsKind::Xp) {
        for (const char* key :
             {"Wow6432Node\\Marker32", "Classes\\Wow6432Node\\CLSID\\{32}",
              "Wow6432Node\\Classes\\VistaClass", "Wow6432Node\\Classes\\CLSID\\{Vista32}",
              "Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\redirected.exe"})
            ASSERT_NE(f.Software().Key(key), 0u) << key;
    }
    ASSERT_NE(f.Default().Key("Software\\DefaultKey"), 0u);
    f.AddProfile("S-1-5-21-1-2-3-1001", "alice");
    ASSERT_NE(f.User("alice").Key("Software\\UserKey"), 0u);
    ASSERT_NE(f.Classes("alice").Key("UserClass"), 0u);
    ASSERT_NE(f.Classes("alice").Key("Wow6432Node\\CLSID\\{User32}"), 0u);
    ASSERT_NE(f.Classes("alice").Key("CLSID\\{User64}"), 0u);
    f.Commit();
}

struct Case {
    WindowsKind Kind;
    bool Profile; // alice's view, else the machine's
    RegRoot Root;
    const char* Path;
    bool Found;
};

class View : public ::testing::TestWithParam<Case> {};

TEST_P(View, ShowsTheKeyAThirtyTwoBitProgramWouldSee) {
    const Case& c = GetParam();
    fixtures::TempFolder folder;
    FixtureInstallation fixture(folder.Path(), c.Kind);
    PlantMarkers(fixture);
    OpenedInstallation opened = OpenInstallation(folder.Path());
    ASSERT_TRUE(opened.Found) << opened.Error;
    OfflineSystemServices system(*opened.Found);
    if (c.Profile)
        system.ViewProfile(0);
    auto reg = system.CreateRegistry(RegAccess::Read);
    reg->SetRoot(c.Root);
    EXPECT_EQ(reg->KeyExists(c.Path), c.Found);
    // The same key reached relative to its open parent.
    std::string path = c.Path;
    const std::size_t cut = path.find('\\');
    if (cut != std::string::npos && reg->OpenKey(path.substr(0, cut), false)) {
        EXPECT_EQ(reg->KeyExists(path.substr(cut + 1)), c.Found) << "relative to the open key";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offline, View,
    ::testing::Values(
        // Windows 10, 64-bit.
        Case{WindowsKind::Windows10, false, LM, "Software\\Marker32", true},
        Case{WindowsKind::Windows10, false, LM, "Software\\Marker64", false},
        Case{WindowsKind::Windows10, false, LM, "SOFTWARE\\MICROSOFT\\Windows NT\\CurrentVersion",
             false},
        Case{WindowsKind::Windows10, false, LM,
             "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", true},
        Case{WindowsKind::Windows10, false, LM,
             "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\shared.exe", true},
        Case{WindowsKind::Windows10, false, LM,
             "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\redirected.exe", false},
        Case{WindowsKind::Windows10, false, LM, "Software\\Classes\\SharedClass", true},
        Case{WindowsKind::Windows10, false, LM, "Software\\classes\\clsid\\{32}", true},
        Case{WindowsKind::Windows10, false, CR, "SharedClass", true},
        Case{WindowsKind::Windows10, false, CR, "CLSID\\{32}", true},
        Case{WindowsKind::Windows10, false, CR, "CLSID\\{64}", false},
        Case{WindowsKind::Windows10, false, CR, "TypeLib\\{Shared}", true},
        Case{WindowsKind::Windows10, false, CR, "VistaClass", false},
        Case{WindowsKind::Windows10, false, CR, "UserClass", false},
        Case{WindowsKind::Windows10, false, US, ".default\\Software\\DefaultKey", true},
        // Each profile as Windows shows it loaded, for removal and restore.
        Case{WindowsKind::Windows10, false, US, "S-1-5-21-1-2-3-1001\\Software\\UserKey", true},
        Case{WindowsKind::Windows10, false, US,
             "S-1-5-21-1-2-3-1001\\Software\\Classes\\CLSID\\{User32}", true},
        Case{WindowsKind::Windows10, false, US, "S-1-5-21-1-2-3-1001_Classes\\UserClass", true},
        Case{WindowsKind::Windows10, false, US, "s-1-5-21-1-2-3-1001_classes\\CLSID\\{User32}",
             true},
        Case{WindowsKind::Windows10, false, US, "S-1-5-21-1-2-3-1001_Classes\\CLSID\\{User64}",
             false},
        Case{WindowsKind::Windows10, false, US, "S-1-5-21-1-2-3-1002\\Software\\UserKey", false},
        Case{WindowsKind::Windows10, false, LM, "System\\Select", false},
        Case{WindowsKind::Windows10, false, CU, "Software\\UserKey", false},
        Case{WindowsKind::Windows10, true, CU, "Software\\UserKey", true},
        Case{WindowsKind::Windows10, true, CU, "Software\\Classes\\UserClass", true},
        Case{WindowsKind::Windows10, true, CU, "Software\\Classes\\CLSID\\{User32}", true},
        Case{WindowsKind::Windows10, true, CR, "UserClass", true},
        Case{WindowsKind::Windows10, true, CR, "CLSID\\{User32}", true},
        Case{WindowsKind::Windows10, true, CR, "CLSID\\{User64}", false},
        Case{WindowsKind::Windows10, true, CR, "SharedClass", false},
        Case{WindowsKind::Windows10, true, LM, "Software\\Marker32", false},
        Case{WindowsKind::Windows10, true, US, ".DEFAULT\\Software\\DefaultKey", false},
        // Vista, 64-bit: the whole of Software\Classes redirected.
        Case{WindowsKind::Vista64, false, CR, "VistaClass", true},
        Case{WindowsKind::Vista64, false, CR, "CLSID\\{Vista32}", true},
        Case{WindowsKind::Vista64, false, CR, "SharedClass", false},
        Case{WindowsKind::Vista64, false, LM, "Software\\Classes\\VistaClass", true},
        Case{WindowsKind::Vista64, false, LM, "Software\\Marker32", true},
        // XP, 32-bit: every key where it is.
        Case{WindowsKind::Xp, false, LM, "Software\\Marker64", true},
        Case{WindowsKind::Xp, false, CR, "CLSID\\{64}", true},
        Case{WindowsKind::Xp, false, CR, "Wow6432Node\\CLSID", false},
        Case{WindowsKind::Xp, true, CR, "CLSID\\{User64}", true}));

TEST(OfflineRegistry, ReadsValuesAsTheRegistryHoldsThem) {
    fixtures::TempFolder folder;
    FixtureInstallation fixture(folder.Path(), WindowsKind::Xp);
    auto& sw = fixture.Software();
    ASSERT_TRUE(sw.SetString("Values", "", "default text"));
    ASSERT_TRUE(sw.SetString("Values", "Expand", "%SystemRoot%\\x", hive_t_REG_EXPAND_SZ));
    ASSERT_TRUE(sw.SetString("Values", "Wide",
                             "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC"));
    ASSERT_TRUE(sw.SetDword("Values", "Number", 0x12345678));
    ASSERT_TRUE(sw.SetBinary("Values", "User Id", {0x4A, 0x00, 0x2F}));
    for (const char* key : {"Values\\b", "Values\\A", "Values\\c"})
        ASSERT_NE(sw.Key(key), 0u);
    fixture.Commit();
    OpenedInstallation opened = OpenInstallation(folder.Path());
    ASSERT_TRUE(opened.Found) << opened.Error;
    OfflineSystemServices system(*opened.Found);
    auto reg = system.CreateRegistry(RegAccess::Read);
    reg->SetRoot(RegRoot::LocalMachine);
    ASSERT_TRUE(reg->OpenKey("software\\VALUES", false));

    EXPECT_EQ(reg->ReadString(""), "default text");
    EXPECT_EQ(reg->ReadString("expand"), "%SystemRoot%\\x");
    EXPECT_EQ(reg->ReadString("Wide"), "Gr\xC3\xBC\xC3\x9F"
                                       "e \xE2\x82\xAC");
    EXPECT_EQ(reg->ReadString("missing"), "");
    EXPECT_EQ(reg->ReadString("Number"), std::nullopt) << "not text";
    EXPECT_EQ(reg->ReadInteger("NUMBER"), 0x12345678u);
    EXPECT_EQ(reg->ReadInteger("User Id"), std::nullopt);
    EXPECT_EQ(reg->ReadBinaryData("user id"), (std::vector<std::uint8_t>{0x4A, 0x00, 0x2F}));
    EXPECT_EQ(reg->ReadBinaryData("Number"), std::nullopt);
    ASSERT_TRUE(reg->GetDataInfo("user id"));
    EXPECT_EQ(reg->GetDataInfo("user id")->Type, RegDataType::Binary);
    EXPECT_EQ(reg->GetDataInfo("user id")->Size, 3u);
    EXPECT_EQ(reg->GetDataInfo("Expand")->Type, RegDataType::ExpandString);
    EXPECT_FALSE(reg->GetDataInfo("missing"));
    EXPECT_TRUE(reg->ValueExists("EXPAND"));
    EXPECT_FALSE(reg->ValueExists("Expanded"));
    EXPECT_EQ(reg->GetKeyNames(), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(reg->WriteString("New", "x").Reason(), SurvivalReason::AccessDenied)
        << "this object only reads";
    EXPECT_EQ(reg->OpenKey("Created", true).Reason(), SurvivalReason::AccessDenied);
    EXPECT_FALSE(reg->ValueExists("Expand")) << "a failed open leaves no key open";
}

TEST(OfflineRegistry, DeletionsFollowTheViewAndReachTheHivesWhenSaved) {
    fixtures::TempFolder folder;
    FixtureInstallation fixture(folder.Path(), WindowsKind::Windows10);
    PlantMarkers(fixture);
    ASSERT_TRUE(fixture.User("alice").SetString("Software\\UserKey", "Run", "x.exe"));
    fixture.Commit();
    {
        OpenedInstallation opened = OpenInstallation(folder.Path(), HiveAccess::ReadWrite);
        ASSERT_TRUE(opened.Found) << opened.Error;
        OfflineSystemServices system(*opened.Found);
        auto machine = system.CreateRegistry(RegAccess::ReadWrite);
        machine->SetRoot(LM);
        EXPECT_TRUE(machine->DeleteKey("Software\\Marker32"));
        EXPECT_FALSE(machine->KeyExists("Software\\Marker32"));
        machine->SetRoot(CR);
        ASSERT_TRUE(machine->OpenKey("CLSID", false));
        EXPECT_TRUE(machine->DeleteKey("{32}"));
        EXPECT_EQ(machine->DeleteKey("").Reason(), SurvivalReason::AccessDenied)
            << "never the open key by an empty path";
        system.ViewProfile(0);
        auto user = system.CreateRegistry(RegAccess::ReadWrite);
        user->SetRoot(CU);
        ASSERT_TRUE(user->OpenKey("Software\\UserKey", false));
        EXPECT_TRUE(user->DeleteValue("RUN"));
        EXPECT_FALSE(user->ValueExists("Run"));
        user->SetRoot(CR);
        EXPECT_TRUE(user->DeleteKey("CLSID\\{User32}"));
        EXPECT_TRUE(CommitChangedHives(*opened.Found, [](const std::string&) {
                        return ChangeResult::Done();
                    }).empty());
    }
    auto software = Hive::Open(folder.Path() + "/" + fixture.SoftwareHiveFile());
    ASSERT_TRUE(software);
    EXPECT_EQ(software->Find(software->Root(), {"Wow6432Node", "Marker32"}), 0u);
    EXPECT_NE(software->Find(software->Root(), {"Marker64"}), 0u);
    EXPECT_EQ(software->Find(software->Root(), {"Classes", "Wow6432Node", "CLSID", "{32}"}), 0u);
    EXPECT_NE(software->Find(software->Root(), {"Classes", "CLSID", "{64}"}), 0u);
    auto classes = Hive::Open(folder.Path() + "/" + fixture.ClassesHiveFile("alice"));
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->Find(classes->Root(), {"Wow6432Node", "CLSID", "{User32}"}), 0u);
    EXPECT_NE(classes->Find(classes->Root(), {"CLSID", "{User64}"}), 0u);
    auto user = Hive::Open(folder.Path() + "/" + fixture.UserHiveFile("alice"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Text({"Software", "UserKey"}, "Run"), std::nullopt);
}

// Only a hive whose file was kept as it was is written; the others keep
// their files and drop their changes, so that what is read afterwards is
// what the files hold.
TEST(OfflineRegistry, AHiveWhoseFileIsNotKeptIsNotWritten) {
    fixtures::TempFolder folder;
    FixtureInstallation fixture(folder.Path(), WindowsKind::Windows10);
    PlantMarkers(fixture);
    const auto before = fixtures::FolderState(folder.Path());
    OpenedInstallation opened = OpenInstallation(folder.Path(), HiveAccess::ReadWrite);
    ASSERT_TRUE(opened.Found) << opened.Error;
    OfflineSystemServices system(*opened.Found);
    auto reg = system.CreateRegistry(RegAccess::ReadWrite);
    reg->SetRoot(LM);
    ASSERT_TRUE(reg->DeleteKey("Software\\Marker32"));
    reg->SetRoot(US);
    ASSERT_TRUE(reg->DeleteKey(".DEFAULT\\Software\\DefaultKey"));

    std::vector<std::string> offered;
    const ChangeResult notKept =
        ChangeResult::Failed(SurvivalReason::DiskFull, SystemError::Errno(ENOSPC));
    const std::vector<UnsavedHive> unsaved =
        CommitChangedHives(*opened.Found, [&](const std::string& file) {
            offered.push_back(file);
            return notKept;
        });
    std::vector<std::string> unsavedPaths;
    for (const UnsavedHive& hive : unsaved) {
        unsavedPaths.push_back(hive.WindowsPath);
        EXPECT_EQ(hive.Why.Reason(), SurvivalReason::DiskFull) << hive.WindowsPath;
        EXPECT_EQ(hive.Why.Code(), SystemError::Errno(ENOSPC)) << hive.WindowsPath;
    }
    EXPECT_EQ(unsavedPaths, (std::vector<std::string>{"C:\\Windows\\System32\\config\\SOFTWARE",
                                                      "C:\\Windows\\System32\\config\\DEFAULT"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"C:\\Windows\\System32\\config\\SOFTWARE",
                                                 "C:\\Windows\\System32\\config\\DEFAULT"}));
    EXPECT_EQ(fixtures::FolderState(folder.Path()), before);
    reg->SetRoot(LM);
    EXPECT_TRUE(reg->KeyExists("Software\\Marker32")) << "the change is dropped";
    reg->SetRoot(US);
    EXPECT_TRUE(reg->KeyExists(".DEFAULT\\Software\\DefaultKey"));
}

TEST(OfflineRegistry, KeysAndValuesArePutBackWhereTheViewLeads) {
    fixtures::TempFolder folder;
    FixtureInstallation fixture(folder.Path(), WindowsKind::Windows10);
    PlantMarkers(fixture);
    const RegValue binary{hive_t_REG_BINARY, {0x4A, 0x00, 0x2F}};
    {
        OpenedInstallation opened = OpenInstallation(folder.Path(), HiveAccess::ReadWrite);
        ASSERT_TRUE(opened.Found) << opened.Error;
        OfflineSystemServices system(*opened.Found);
        auto reg = system.CreateRegistry(RegAccess::ReadWrite);
        reg->SetRoot(LM);
        ASSERT_TRUE(reg->OpenKey("Software\\Aureate\\Advertising\\Demographics", true));
        EXPECT_TRUE(reg->WriteValue("user id", binary));
        EXPECT_TRUE(reg->WriteString("", "text"));
        EXPECT_TRUE(reg->WriteInteger("Counter", 7));
        EXPECT_EQ(reg->GetValueNames(), (std::vector<std::string>{"user id", "", "Counter"}));
        EXPECT_EQ(reg->ReadValue("USER ID"), binary);
        EXPECT_EQ(reg->ReadString(""), "text");
        EXPECT_EQ(reg->ReadInteger("counter"), 7u);
        EXPECT_EQ(reg->ReadValue(""),
                  (RegValue{hive_t_REG_SZ, {'t', 0, 'e', 0, 'x', 0, 't', 0, 0, 0}}));
        EXPECT_TRUE(CommitChangedHives(*opened.Found, [](const std::string&) {
                        return ChangeResult::Done();
                    }).empty());
    }
    auto software = Hive::Open(folder.Path() + "/" + fixture.SoftwareHiveFile());
    ASSERT_TRUE(software);
    const std::vector<std::string> demographics{"Wow6432Node", "Aureate", "Advertising",
                                                "Demographics"};
    EXPECT_EQ(software->Text(demographics, ""), "text");
    EXPECT_EQ(software->Find(software->Root(), {"Aureate"}), 0u) << "not in the 64-bit place";

    OpenedInstallation reading = OpenInstallation(folder.Path());
    ASSERT_TRUE(reading.Found);
    OfflineSystemServices system(*reading.Found);
    auto reg = system.CreateRegistry(RegAccess::ReadWrite);
    reg->SetRoot(LM);
    EXPECT_EQ(reg->OpenKey("Software\\Other", true).Reason(), SurvivalReason::AccessDenied)
        << "a hive opened for reading";
    ASSERT_TRUE(reg->OpenKey("Software\\Aureate\\Advertising\\Demographics", false));
    EXPECT_EQ(reg->WriteString("", "changed").Reason(), SurvivalReason::AccessDenied);
}

TEST(OfflineRegistry, NothingIsDeletedFromHivesOpenedForReading) {
    fixtures::TempFolder folder;
    FixtureInstallation fixture(folder.Path(), WindowsKind::Windows10);
    PlantMarkers(fixture);
    OpenedInstallation opened = OpenInstallation(folder.Path());
    ASSERT_TRUE(opened.Found) << opened.Error;
    OfflineSystemServices system(*opened.Found);
    for (RegAccess access : {RegAccess::Read, RegAccess::ReadWrite}) {
        auto reg = system.CreateRegistry(access);
        reg->SetRoot(LM);
        EXPECT_EQ(reg->DeleteKey("Software\\Marker32").Reason(), SurvivalReason::AccessDenied);
        EXPECT_TRUE(reg->KeyExists("Software\\Marker32"));
    }
}

} // namespace
} // namespace quorvex::offline
