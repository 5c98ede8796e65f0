// A backup that another user of the machine could change is neither written
// nor restored, and even a private one puts back only what a removal took.
#include "BackupFixture.h"
#include "core/SecurityDescriptor.h"
#include "review/BackupTrust.h"

namespace quorvex {
namespace {

constexpr const char* Root = "C:\\ProgramData\\Quorvex\\Backup";
constexpr const char* Tsad = "C:\\WINDOWS\\SYSTEM\\tsad.dll";
constexpr const char* Advert = "C:\\WINDOWS\\SYSTEM\\advert.dll";
constexpr const char* Amcis = "C:\\WINDOWS\\SYSTEM\\amcis.dll";

std::string MakeDescriptor(std::string owner, std::vector<AccessEntry> entries, bool isProtected) {
    SecurityDescriptor descriptor;
    descriptor.OwnerSid = std::move(owner);
    descriptor.DaclPresent = true;
    descriptor.DaclProtected = isProtected;
    descriptor.Dacl = std::move(entries);
    return FormatSecurityDescriptor(descriptor);
}

const std::string Private = FormatSecurityDescriptor(PrivateFolderDescriptor());
const AccessEntry SystemFull{AceAccessAllowed, AceInherited, FullControl, std::string(SidSystem)};
const AccessEntry AdminsFull{AceAccessAllowed, AceInherited, FullControl,
                             std::string(SidAdministrators)};
// What ProgramData hands down: Users may add files and folders.
const AccessEntry UsersAdd{AceAccessAllowed, AceInherited, 0x1200af, std::string(SidUsers)};
const std::string Inherited =
    MakeDescriptor(std::string(SidAdministrators), {SystemFull, AdminsFull, UsersAdd}, false);

struct BackupSecurity : BackupFixture {
    BackupSecurity() {
        sys.Files.AddFile(Tsad).Content = "MZ tsad";
        sys.Files.AddFile(Advert).Content = "MZ advert";
        sys.Files.AddFile(Amcis).Content = "MZ amcis";
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\kernel32.dll").Content = "MZ kernel";
        sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\TimeSink", "", "ts");
        sys.RegistryData.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd.exe");
        sys.RegistryData.SetString(RegRoot::CurrentUser, "Software\\Run", "Keep", "keep.exe");
        sys.RegistryData.Create(RegRoot::CurrentUser, "Software\\Tarnwick\\Quorvex"); // settings
        Add(FamilyTimeSink, KindFile, "", Tsad);
        Add(FamilyAureate, KindFile, "", Advert);
        Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
        Add(FamilyAureate, KindFile, "", Amcis);
        Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");
    }

    std::string DescriptorOf(std::string_view path) {
        fakes::FakeNode* node = sys.Files.Find(path);
        return node && node->Descriptor ? *node->Descriptor : "(none)";
    }

    // A backup folder made by hand, newest of all.
    std::string Forge(const std::string& manifestLines, const std::string& regText) {
        const std::string folder = std::string(Root) + "\\2099-01-01 00.00.00";
        sys.Files.AddFolder(folder).Descriptor = Private;
        sys.Files.AddFile(folder + "\\manifest.txt").Content =
            FormatManifest("x", {}) + manifestLines;
        sys.Files.AddFile(folder + "\\registry.reg").Content =
            EncodeRegFile("Windows Registry Editor Version 5.00\r\n\r\n" + regText);
        return folder;
    }
};

TEST_F(BackupSecurity, ARootOthersCouldChangeStopsTheRemovalBeforeAnything) {
    const std::string quorvex = "C:\\ProgramData\\Quorvex";
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    struct Case {
        const char* What;
        std::string Folder;
        std::uint32_t Attributes;
        std::string Descriptor;
        std::string Problem;
        std::string Mend;
    } cases[] = {
        {"a folder link", quorvex, AttrReparsePoint, Private, "is a link to another place",
         "delete the link C:\\ProgramData\\Quorvex (what it leads to stays as it is)"},
        {"owned by a standard user", Root, 0,
         MakeDescriptor("S-1-5-21-1-2-3-1002", {SystemFull, AdminsFull}, false),
         "belongs to S-1-5-21-1-2-3-1002, not to the Administrators",
         "move the backups you want to keep out of " + std::string(Root)},
        {"opened to everyone by hand", quorvex, 0,
         MakeDescriptor(std::string(SidAdministrators), {SystemFull, AdminsFull, everyoneModify},
                        false),
         "lets Everyone (S-1-1-0) change it", "delete the folder"},
        {"protected, yet Users may add", Root, 0,
         MakeDescriptor(std::string(SidAdministrators), {SystemFull, UsersAdd}, true),
         "lets Users (S-1-5-32-545) change it", "delete the folder"},
    };
    for (const Case& c : cases) {
        sys.Files.AddFolder(Root);
        fakes::FakeNode& folder = *sys.Files.Find(c.Folder);
        folder.Attributes |= c.Attributes;
        folder.Descriptor = c.Descriptor;
        const Lines files = DriveC();
        const Lines keys = RegistryTree();

        EXPECT_EQ(Run({"--clean"}), ExitFailure) << c.What;

        EXPECT_EQ(DriveC(), files) << c.What;
        EXPECT_EQ(RegistryTree(), keys) << c.What;
        EXPECT_EQ(FileTree(Root), Lines{" [0010] "}) << c.What << ": nothing written inside";
        EXPECT_NE(err.find("Quorvex cannot keep its backup safely: " + c.Folder + " " + c.Problem +
                           ". Nothing was changed.\r\nTo mend it, "),
                  std::string::npos)
            << c.What << "\n"
            << err;
        EXPECT_NE(err.find(c.Mend), std::string::npos) << c.What << "\n" << err;
        EXPECT_NE(out.find(c.Problem), std::string::npos) << c.What << ": the log says why";
        ASSERT_TRUE(sys.Files.Remove("C:\\ProgramData\\Quorvex"));
    }
}

TEST_F(BackupSecurity, ANewBackupIsPrivateFromTheStart) {
    FillAndRemove();
    for (const std::string& folder :
         {std::string("C:\\ProgramData\\Quorvex"), std::string(Root), std::string(FirstBackup)})
        EXPECT_EQ(DescriptorOf(folder), Private) << folder;
}

// An older version left the root with what ProgramData hands down, and its
// backups inside with the same: the root is secured, the old backups are not
// trusted, and the message says how to put one back by hand.
TEST_F(BackupSecurity, ARootAnOlderVersionMadeIsSecuredButItsBackupsAreNotTrusted) {
    const std::string old = std::string(Root) + "\\2026-01-01 10.00.00";
    sys.Files.AddFolder("C:\\ProgramData\\Quorvex").Descriptor = Inherited;
    sys.Files.AddFolder(Root).Descriptor = Inherited;
    sys.Files.AddFolder(old).Descriptor = Inherited;
    sys.Files.AddFile(old + "\\manifest.txt").Content = FormatManifest("x", {});
    sys.Files.AddFile(old + "\\registry.reg").Content =
        EncodeRegFile("Windows Registry Editor Version 5.00\r\n\r\n");

    FillAndRemove();
    EXPECT_EQ(DescriptorOf("C:\\ProgramData\\Quorvex"), Private);
    EXPECT_EQ(DescriptorOf(Root), Private);
    EXPECT_EQ(DescriptorOf(old), Inherited);
    EXPECT_EQ(DescriptorOf(FirstBackup), Private);

    EXPECT_EQ(Run({"--restore", old}), ExitFailure);
    EXPECT_EQ(err.substr(0, err.find("\r\n")),
              "The backup " + old +
                  " is not restored: the folder lets Users (S-1-5-32-545) change it. Nothing was "
                  "changed.");
    EXPECT_NE(err.find("reg import registry.reg (on 64-bit Windows: reg import registry.reg "
                       "/reg:32)"),
              std::string::npos)
        << err;
    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
    EXPECT_EQ(sys.Files.Find(Tsad)->Content, "MZ tsad");
}

// A standard user's forged backup, newest of all, asks to move a system file
// out and to write a Run value: nothing of it is done.
TEST_F(BackupSecurity, ABackupOthersCouldChangeIsNotRestored) {
    FillAndRemove();
    const std::string lines =
        "file\tmoved\t..\\..\\..\\..\\WINDOWS\\SYSTEM\\kernel32.dll\tC:\\evil.dll\t\r\n"
        "key\texported\tregistry.reg\tHKEY_LOCAL_MACHINE\\Software\\Run\t\r\n";
    const std::string reg = "[HKEY_LOCAL_MACHINE\\Software\\Run]\r\n\"Evil\"=\"evil.exe\"\r\n\r\n";
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    struct Case {
        const char* What;
        std::string Path; // below the forged folder
        std::string Descriptor;
        std::string Says;
    } cases[] = {
        {"made by a standard user", "",
         MakeDescriptor("S-1-5-21-1-2-3-1002", {SystemFull, AdminsFull}, true),
         "the folder belongs to S-1-5-21-1-2-3-1002, not to the Administrators"},
        {"a folder everyone may change (Wine, mode 777)", "",
         MakeDescriptor(std::string(SidAdministrators), {SystemFull, AdminsFull, everyoneModify},
                        true),
         "the folder lets Everyone (S-1-1-0) change it"},
        {"a manifest Users may change", "\\manifest.txt", Inherited,
         "its manifest.txt lets Users (S-1-5-32-545) change it"},
        {"a registry file owned by a standard user", "\\registry.reg",
         MakeDescriptor("S-1-5-21-1-2-3-1002", {SystemFull, AdminsFull}, true),
         "its registry.reg belongs to S-1-5-21-1-2-3-1002, not to the Administrators"},
    };
    for (const Case& c : cases) {
        const std::string forged = Forge(lines, reg);
        sys.Files.Find(forged + c.Path)->Descriptor = c.Descriptor;
        const Lines files = DriveC();
        const Lines keys = RegistryTree();

        EXPECT_EQ(Run({"--restore"}), ExitFailure) << c.What;

        EXPECT_EQ(err.substr(0, err.find("\r\n")),
                  "The backup " + forged + " is not restored: " + c.Says + ". Nothing was changed.")
            << c.What;
        EXPECT_EQ(out, "") << c.What;
        EXPECT_EQ(DriveC(), files) << c.What;
        EXPECT_EQ(RegistryTree(), keys) << c.What;
        ASSERT_TRUE(sys.Files.Remove(forged));
    }
}

// Even in a private backup: nothing from outside the folder, nothing to a
// place that is no full local path or lies behind a link, no key or value
// the manifest does not list.
TEST_F(BackupSecurity, APrivateBackupPutsBackOnlyWhatARemovalTook) {
    FillAndRemove();
    const std::string folder = FirstBackup;
    sys.Files.AddFile(folder + "\\items\\9\\x.dll").Content = "MZ x";
    sys.Files.Find(folder + "\\manifest.txt")->Content +=
        "file\tmoved\t..\\..\\..\\..\\WINDOWS\\SYSTEM\\kernel32.dll\tC:\\evil.dll\t\r\n"
        "file\tmoved\titems\\9\\x.dll\t\\\\server\\share\\x.dll\t\r\n"
        "file\tmoved\titems\\9\\x.dll\tC:\\WINDOWS\\..\\x.dll\t\r\n"
        "file\tmoved\tC:\\WINDOWS\\SYSTEM\\kernel32.dll\tC:\\k.dll\t\r\n";
    fakes::FakeNode& reg = *sys.Files.Find(folder + "\\registry.reg");
    reg.Content = EncodeRegFile(*DecodeRegFile(reg.Content) +
                                "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Run]\r\n"
                                "\"Evil\"=\"evil.exe\"\r\n\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Run]\r\n"
                                "\"Other\"=\"other.exe\"\r\n\r\n");
    // The folder a file came from is now a link to elsewhere.
    sys.Files.Remove("C:\\WINDOWS\\SYSTEM\\amcis.dll");
    sys.Files.Find("C:\\WINDOWS\\SYSTEM")->Attributes |= AttrReparsePoint;

    EXPECT_EQ(Run({"--restore"}), ExitRestartNeeded);

    EXPECT_EQ(out, "Restored from " + folder + ": 2 put back.\r\n");
    EXPECT_EQ(err,
              "Skipped C:\\k.dll: kept outside the backup folder "
              "(C:\\WINDOWS\\SYSTEM\\kernel32.dll)\r\n"
              "Skipped C:\\WINDOWS\\..\\x.dll: not a full local path\r\n"
              "Skipped \\\\server\\share\\x.dll: not a full local path\r\n"
              "Skipped C:\\evil.dll: kept outside the backup folder "
              "(..\\..\\..\\..\\WINDOWS\\SYSTEM\\kernel32.dll)\r\n"
              "Skipped " +
                  std::string(Amcis) +
                  ": reached through a link\r\n"
                  "Skipped " +
                  std::string(Advert) +
                  ": reached through a link\r\n"
                  "Skipped " +
                  std::string(Tsad) +
                  ": reached through a link\r\n"
                  "Skipped HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Run: not listed in the "
                  "manifest\r\n"
                  "Skipped HKEY_CURRENT_USER\\Software\\Run, value \"Other\": not listed in the "
                  "manifest\r\n");
    EXPECT_EQ(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Microsoft"), nullptr);
    EXPECT_EQ(sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Run")->FindValue("Other"),
              nullptr);
    EXPECT_NE(sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Run")->FindValue("Cydoor"),
              nullptr);
    EXPECT_NE(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\TimeSink"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\evil.dll"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\k.dll"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\kernel32.dll")->Content, "MZ kernel");
}

// The disk fills after the backup took the first two items: the removal
// stops at the third, leaves it and all after it, and says why; the backup
// still lists what left, and gives it back.
TEST_F(BackupSecurity, AFullDiskStopsTheRemovalAtTheFirstItemItCannotSave) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    // Two files for the empty backup, two for each of the first two items:
    // the seventh write fails.
    sys.FailWritesFrom = 2 + 2 * 2 + 1;

    FillAndRemove();
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 3);
    const std::string message = sys.ErrorMessages.at(0);

    EXPECT_EQ(sys.Files.Find(Tsad), nullptr);
    EXPECT_EQ(sys.Files.Find(Advert), nullptr);
    EXPECT_NE(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\TimeSink"), nullptr);
    EXPECT_NE(sys.Files.Find(Amcis), nullptr);
    EXPECT_NE(sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Run")->FindValue("Cydoor"),
              nullptr);
    // Files come first in the list.
    EXPECT_EQ(Outcome(Amcis).Reason, SurvivalReason::DiskFull);
    EXPECT_EQ(Outcome("Software\\TimeSink").Reason, SurvivalReason::NotSaved);
    EXPECT_NE(
        message.find(std::string(Amcis) +
                     " (Aureate): could not be saved: the disk is full\r\n"
                     "HKEY_LOCAL_MACHINE\\Software\\TimeSink (TimeSink): could not be saved\r\n"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("the removal stopped at the first item it could not save"),
              std::string::npos)
        << message;
    EXPECT_EQ(ManifestLines(FirstBackup),
              (Lines{"file moved items\\1\\tsad.dll " + std::string(Tsad),
                     "file moved items\\2\\advert.dll " + std::string(Advert)}));

    sys.FailWritesFrom = 0;
    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << message;
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

// The first item's line cannot be written: the item is still in place, so
// nothing was moved before the manifest named it.
TEST_F(BackupSecurity, NothingLeavesBeforeTheManifestNamesIt) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    sys.FailWritesFrom = 3; // after the two files of the empty backup

    FillAndRemove();
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 5);

    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
    EXPECT_EQ(sys.Files.Find(Tsad)->Content, "MZ tsad");
    EXPECT_EQ(Outcome(Tsad).Reason, SurvivalReason::DiskFull);
}

// A removal stopped between writing an item's line and moving it: the
// restore finds it in its place, not in the backup, and has nothing to do.
TEST_F(BackupSecurity, AnItemListedButNeverMovedIsNothingToRestore) {
    FillAndRemove();
    ASSERT_TRUE(sys.Files.Move(std::string(FirstBackup) + "\\items\\1\\tsad.dll", Tsad));

    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
    EXPECT_EQ(out, "Restored from " + std::string(FirstBackup) + ": 4 put back.\r\n");
    EXPECT_EQ(err, "");
}

} // namespace
} // namespace quorvex
