// A backup that another user of the machine could change is neither written
// nor restored, and even a private one puts back only what a removal took.
#include "engine/core/SecurityDescriptor.h"
#include "engine/core/Text.h"
#include "engine/removal/BackupTrust.h"
#include "engine/removal/Restore.h"
#include "fakes/FamilyCodes.h"
#include "unit/engine/removal/BackupFixture.h"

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
         "move the backups you want to keep out of " + std::string(Root) +
             " into a folder only the Administrators can change"},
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
    RemoveAll();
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

    RemoveAll();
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
    RemoveAll();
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
    RemoveAll();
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

    EXPECT_EQ(out, "Restored from " + folder +
                       ": 2 of 9 items put back, 0 already in place, 7 skipped.\r\n");
    EXPECT_EQ(
        err,
        "Put back HKEY_LOCAL_MACHINE\\Software\\TimeSink\r\n"
        "Put back HKEY_CURRENT_USER\\Software\\Run, value \"Cydoor\"\r\n"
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
            "Not put back HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Run: not listed in the "
            "manifest\r\n"
            "Not put back HKEY_CURRENT_USER\\Software\\Run, value \"Other\": not listed in the "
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
// still lists what left, and gives it back. The third item's record, cut
// short, is left out and noted.
TEST_F(BackupSecurity, AFullDiskStopsTheRemovalAtTheFirstItemItCannotSave) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    // Two files for the empty backup, one record for each of the first two
    // files: the fifth write fails.
    sys.FailWritesFrom = 2 + 2 + 1;

    RemoveAll();
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 3);
    const std::string message = report.Errors.at(0);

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
    EXPECT_NE(out.find("manifest.txt ends in a record cut short"), std::string::npos) << out;
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

// The first item's line cannot be written: the item is still in place, so
// nothing was moved before the manifest named it.
TEST_F(BackupSecurity, NothingLeavesBeforeTheManifestNamesIt) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    sys.FailWritesFrom = 3; // after the two files of the empty backup

    RemoveAll();
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 5);

    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
    EXPECT_EQ(sys.Files.Find(Tsad)->Content, "MZ tsad");
    EXPECT_EQ(Outcome(Tsad).Reason, SurvivalReason::DiskFull);
}

// A removal stopped between writing an item's line and moving it: the
// restore finds it in its place, not in the backup, and has nothing to do.
TEST_F(BackupSecurity, AnItemListedButNeverMovedIsNothingToRestore) {
    RemoveAll();
    ASSERT_TRUE(sys.Files.Move(std::string(FirstBackup) + "\\items\\1\\tsad.dll", Tsad));

    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
    EXPECT_EQ(out, "Restored from " + std::string(FirstBackup) +
                       ": 4 of 5 items put back, 1 already in place, 0 skipped.\r\n");
    EXPECT_EQ(err.find("Skipped"), std::string::npos) << err;
}

// A folder named with "/", ".", ".." or a trailing dot is a different folder
// for Windows than for the checks, and one on another computer cannot be
// held: each is refused before anything is read.
TEST_F(BackupSecurity, ARestoreFolderIsTakenOnlyAsWritten) {
    RemoveAll();
    const std::string backup = FirstBackup;
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    const std::string asWritten =
        "name its folder with \"\\\" between the names, none of them empty, \".\" or \"..\", none "
        "ending in a dot or a space.";
    // Another computer's folder cannot be held from here, nor can this run
    // know who may change it there.
    const std::string elsewhere =
        "it is on another computer, whose folders this run cannot hold and whose permissions it "
        "cannot know. Copy it into a folder on this computer that only administrators can "
        "change, and restore it from there.";
    const std::string name = ExtractFileName(backup);
    const std::pair<std::string, const std::string*> cases[] = {
        {std::string(Root) + "\\../../../users/Public/J/fake", &asWritten},
        {std::string(Root) + "\\.\\" + name, &asWritten},
        {std::string(Root) + "\\x\\..\\" + name, &asWritten},
        {std::string(Root) + "/" + name, &asWritten},
        {backup + ".", &asWritten},
        {backup + " ", &asWritten},
        {backup + "\\", &asWritten},
        {"C:\\ProgramData\\\\Quorvex\\Backup\\" + name, &asWritten},
        {"\\\\?\\" + backup + ".", &asWritten},
        {"\\\\?\\" + std::string(Root) + "\\..\\" + name, &asWritten},
        {"\\\\.\\" + backup, &asWritten},
        {"\\\\?\\C:" + name, &asWritten},
        {"\\\\server\\share\\x", &elsewhere},
        {"\\\\?\\UNC\\server\\share\\x", &elsewhere},
        {"\\\\?\\unc\\localhost\\C$\\x", &elsewhere},
        {"\\\\.\\UNC\\server\\share\\x", &elsewhere},
        {"//server/share/x", &elsewhere},
        {"\\\\localhost\\C$\\ProgramData", &elsewhere},
    };
    for (const auto& [asked, why] : cases) {
        EXPECT_EQ(Run({"--restore", asked}), ExitFailure) << asked;
        EXPECT_EQ(err, "The backup " + asked + " is not restored: " + *why +
                           " Nothing was changed.\r\n");
        EXPECT_EQ(out, "") << asked;
        EXPECT_EQ(DriveC(), files) << asked;
        EXPECT_EQ(RegistryTree(), keys) << asked;
    }
    // Named from the folder it is in, it is made full first.
    sys.Files.CurrentFolder = "C:\\ProgramData\\Quorvex";
    EXPECT_EQ(Run({"--restore", "Backup\\" + ExtractFileName(backup)}), ExitNothingFound) << err;
    EXPECT_EQ(out, "Restored from " + backup +
                       ": 5 of 5 items put back, 0 already in place, 0 skipped.\r\n");
}

// Whether a backup lies in the root, and so whether the root is checked, is
// decided as Windows compares names: any letter case, not only A to Z.
TEST_F(BackupSecurity, TheRootInAnotherLetterCaseIsStillChecked) {
    sys.CommonAppData = "C:\\Données";
    RemoveAll();
    const std::string backup = "C:\\Données\\Quorvex\\Backup\\2026-12-13 19.30.05";
    ASSERT_NE(sys.Files.Find(backup), nullptr);
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    sys.Files.Find("C:\\Données\\Quorvex\\Backup")->Descriptor = MakeDescriptor(
        std::string(SidAdministrators), {SystemFull, AdminsFull, everyoneModify}, true);
    const Lines files = DriveC();
    for (const std::string& asked :
         {backup, std::string("C:\\DONNÉES\\QUORVEX\\backup\\2026-12-13 19.30.05")}) {
        EXPECT_EQ(Run({"--restore", asked}), ExitFailure) << asked;
        EXPECT_EQ(err.substr(0, err.find("\r\n")),
                  "Quorvex cannot keep its backup safely: C:\\Données\\Quorvex\\Backup lets "
                  "Everyone (S-1-1-0) change it. Nothing was changed.")
            << asked;
        EXPECT_EQ(DriveC(), files) << asked;
    }
}

// Every form of one folder's path: long, short, in the long-path form, in
// another letter case.
std::vector<std::string> FormsOf(const std::string& backupName) {
    const std::string shortRoot = "C:\\PROGRA~3\\Quorvex\\Backup\\";
    return {std::string(Root) + "\\" + backupName, shortRoot + backupName,
            "\\\\?\\" + std::string(Root) + "\\" + backupName, "\\\\?\\" + shortRoot + backupName,
            "\\\\?\\c:\\programdata\\QUORVEX\\backup\\" + backupName};
}

// Whether a backup lies in the root is decided by identity: the short name
// of a folder on the way, and the long-path form, reach the same root, and
// get the same answer.
TEST_F(BackupSecurity, TheRootByItsShortNameIsStillChecked) {
    RemoveAll();
    sys.Files.Find("C:\\ProgramData")->AlternateName = "PROGRA~3";
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    sys.Files.Find(Root)->Descriptor = MakeDescriptor(
        std::string(SidAdministrators), {SystemFull, AdminsFull, everyoneModify}, true);
    const Lines files = DriveC();
    for (const std::string& asked : FormsOf(ExtractFileName(FirstBackup))) {
        EXPECT_EQ(Run({"--restore", asked}), ExitFailure) << asked;
        EXPECT_EQ(err.substr(0, err.find("\r\n")),
                  "Quorvex cannot keep its backup safely: C:\\ProgramData\\Quorvex\\Backup lets "
                  "Everyone (S-1-1-0) change it. Nothing was changed.")
            << asked;
        EXPECT_EQ(DriveC(), files) << asked;
    }
}

// A private root answers every form alike: the backup is put back.
TEST_F(BackupSecurity, EveryFormOfAPrivateRootRestores) {
    for (const std::string& asked : FormsOf("2026-12-13 19.30.05")) {
        sys.Files.DeleteTree(Root);
        RemoveAll();
        sys.Files.Find("C:\\ProgramData")->AlternateName = "PROGRA~3";
        ASSERT_EQ(sys.Files.Find(Tsad), nullptr) << asked;
        EXPECT_EQ(Run({"--restore", asked}), ExitNothingFound) << asked << err;
        EXPECT_EQ(out, "Restored from " + asked.substr(asked.starts_with("\\\\?\\") ? 4 : 0) +
                           ": 5 of 5 items put back, 0 already in place, 0 skipped.\r\n");
        ASSERT_NE(sys.Files.Find(Tsad), nullptr) << asked;
        EXPECT_EQ(sys.Files.Find(Tsad)->Content, "MZ tsad") << asked;
    }
}

// A backup moved out of the root to be kept is trusted only where nobody
// else can aim a folder on its way: there, they could put a forged backup in
// its place between the checks and the moves.
// A deletion trusts a backup as a restore does: one others can change is
// refused whole; a private one goes, and can no longer be put back.
TEST_F(BackupSecurity, ABackupIsDeletedOnlyWhereNobodyElseCanChangeIt) {
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    RemoveAll();
    const std::string backup = FirstBackup;
    const Lines kept = FileTree(backup);
    sys.Files.Find(backup)->Descriptor = MakeDescriptor(
        std::string(SidAdministrators), {SystemFull, AdminsFull, everyoneModify}, true);

    EXPECT_EQ(Run({"--delete-backup", backup}), ExitFailure);
    EXPECT_EQ(err, "The backup " + backup +
                       " is not deleted: it lets Everyone (S-1-1-0) change it, so it may hold what "
                       "no removal saved. Nothing was deleted.\r\n");
    EXPECT_EQ(FileTree(backup), kept);

    sys.Files.Find(backup)->Descriptor = Private;
    EXPECT_EQ(Run({"--delete-backup", backup}), ExitNothingFound) << err;
    EXPECT_EQ(out, "Deleted " + backup + "\r\n");
    EXPECT_EQ(sys.Files.Find(backup), nullptr);
    EXPECT_NE(sys.Files.Find(Root), nullptr);
    EXPECT_EQ(Run({"--restore", backup}), ExitFailure);
    EXPECT_EQ(sys.Files.Find(Tsad), nullptr);
}

// A backup whose manifest is gone still holds what it saved: it is deleted
// whole, and gone from the list.
TEST_F(BackupSecurity, ABackupWithoutItsManifestIsDeletedWhole) {
    RemoveAll();
    const std::string backup = FirstBackup;
    ASSERT_TRUE(sys.Files.DeleteFile(backup + "\\manifest.txt"));
    ASSERT_EQ(BackupFolders(sys), Lines{backup});

    EXPECT_EQ(Run({"--delete-backup", backup}), ExitNothingFound) << err;
    EXPECT_EQ(out, "Deleted " + backup + "\r\n");
    EXPECT_EQ(sys.Files.Find(backup), nullptr);
    EXPECT_TRUE(BackupFolders(sys).empty());
}

// Only a folder of the backup root that holds what a removal saves is
// deleted: not the root, not a folder beside it, not one below another
// backup.
TEST_F(BackupSecurity, OnlyABackupInTheRootIsDeleted) {
    RemoveAll();
    const std::string backup = FirstBackup;
    sys.Files.AddFolder(std::string(Root) + "\\notes").Descriptor = Private;
    for (const std::string& asked :
         {std::string("C:\\WINDOWS"), std::string(Root), backup + "\\items",
          std::string(Root) + "\\notes", std::string("C:\\ProgramData\\Quorvex")}) {
        SCOPED_TRACE(asked);
        const Lines drive = FileTree("C:");
        EXPECT_EQ(Run({"--delete-backup", asked}), ExitFailure);
        EXPECT_EQ(err.find("The backup " + asked + " is not deleted: "), 0u) << err;
        EXPECT_EQ(FileTree("C:"), drive);
    }
}

// A link planted inside a backup is neither entered nor deleted: what it
// leads to stays whole, and it is named; the rest of the backup goes but
// its manifest.
TEST_F(BackupSecurity, ALinkInsideABackupBeingDeletedLeadsNowhere) {
    RemoveAll();
    const std::string backup = FirstBackup;
    sys.Files.AddFolder(backup + "\\items\\9", AttrDirectory | AttrReparsePoint);
    sys.Files.AddFile(backup + "\\items\\9\\kernel32.dll").Content = "MZ kernel";

    EXPECT_EQ(Run({"--delete-backup", backup}), ExitRestartNeeded);
    EXPECT_EQ(err, "Not deleted " + backup + "\\items\\9: a link, left as it is\r\n");
    EXPECT_EQ(sys.Files.Find(backup + "\\items\\9\\kernel32.dll")->Content, "MZ kernel");
    for (const char* gone : {"\\items\\1", "\\items\\2", "\\items\\3", "\\registry.reg"})
        EXPECT_EQ(sys.Files.Find(backup + gone), nullptr) << gone;
    // Still a backup: listed, and deleted once the link is dealt with.
    ASSERT_NE(sys.Files.Find(backup + "\\manifest.txt"), nullptr);
    ASSERT_TRUE(sys.Files.Remove(backup + "\\items\\9"));
    EXPECT_EQ(Run({"--delete-backup", backup}), ExitNothingFound) << err;
    EXPECT_EQ(sys.Files.Find(backup), nullptr);
}

// For a scheduled task: every backup made more than DAYS days before now,
// as its name says, but never the newest, however old.
TEST_F(BackupSecurity, OldBackupsAreDeletedButNeverTheNewest) {
    for (const LocalTime when :
         {LocalTime{2026, 10, 1, 8, 0, 0}, LocalTime{2026, 11, 13, 19, 30, 4},
          LocalTime{2026, 11, 13, 19, 30, 6}, LocalTime{2026, 12, 10, 0, 0, 0}}) {
        sys.Now = when;
        state.ResetFindings();
        sys.Files.AddFile(Tsad).Content = "MZ tsad";
        Add(FamilyTimeSink, KindFile, "", Tsad);
        RemoveAll();
    }
    sys.Now = {2026, 12, 13, 19, 30, 5};
    const std::string root = std::string(Root) + "\\";

    EXPECT_EQ(Run({"--delete-backups-older-than", "30"}), ExitNothingFound) << err;
    EXPECT_EQ(out, "Deleted " + root + "2026-10-01 08.00.00\r\nDeleted " + root +
                       "2026-11-13 19.30.04\r\n2 backups deleted, made more than 30 days ago.\r\n");
    EXPECT_EQ(BackupFolders(sys),
              (Lines{root + "2026-11-13 19.30.06", root + "2026-12-10 00.00.00"}));

    sys.Now = {2027, 6, 1, 0, 0, 0};
    EXPECT_EQ(Run({"--delete-backups-older-than", "0"}), ExitNothingFound) << err;
    EXPECT_EQ(BackupFolders(sys), Lines{root + "2026-12-10 00.00.00"});
}

TEST_F(BackupSecurity, AKeptBackupIsTrustedOnlyWhereNobodyElseCanAimItsWay) {
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    const AccessEntry usersRead{AceAccessAllowed, 0, 0x1200a9, std::string(SidUsers)};
    struct Case {
        const char* What;
        std::string PublicDescriptor;
        int Exit;
        std::string Said;
    } cases[] = {
        {"a folder everyone may change",
         MakeDescriptor(std::string(SidAdministrators), {SystemFull, everyoneModify}, true),
         ExitFailure,
         "The backup C:\\Users\\Public\\kept\\2026-12-13 19.30.05 is not restored: the folder "
         "C:\\Users\\Public lets Everyone (S-1-1-0) change it. Nothing was changed."},
        {"a folder only administrators may change",
         MakeDescriptor(std::string(SidAdministrators), {SystemFull, AdminsFull, usersRead}, true),
         ExitNothingFound,
         "Restored from C:\\Users\\Public\\kept\\2026-12-13 19.30.05: 5 of 5 items put back, 0 "
         "already in place, 0 skipped."},
    };
    RemoveAll();
    const std::string kept = "C:\\Users\\Public\\kept\\2026-12-13 19.30.05";
    sys.Files.AddFolder("C:\\Users\\Public\\kept");
    ASSERT_TRUE(sys.Files.Move(FirstBackup, kept));
    const Lines removed = DriveC();
    // Refused first, so the second case finds the backup as it was.
    for (const Case& c : cases) {
        sys.Files.Find("C:\\Users\\Public")->Descriptor = c.PublicDescriptor;

        EXPECT_EQ(Run({"--restore", kept}), c.Exit) << c.What << err;
        const std::string said = c.Exit == ExitFailure ? err : out;
        EXPECT_EQ(said.substr(0, said.find("\r\n")), c.Said) << c.What;
        if (c.Exit == ExitFailure)
            EXPECT_EQ(DriveC(), removed) << c.What;
        else
            EXPECT_EQ(sys.Files.Find(Tsad)->Content, "MZ tsad") << c.What;
    }
}

// Another user tries, each time the restore has held one more folder, to
// put a forged backup in the place of the one checked, and, once the item
// folders are held, forged item folders: nothing held can be moved, so
// nothing forged is read or put back.
TEST_F(BackupSecurity, AFolderSwappedAfterItsCheckIsNeverRead) {
    RemoveAll();
    const std::string backup = FirstBackup;
    int holds = 0;
    int swapsMade = 0;
    sys.OnHoldFolder = [&] {
        // The first two holds are the backup's and the root's; then the
        // item folders are held as well.
        std::vector<std::string> targets{backup};
        if (++holds > 2)
            targets = {backup + "\\items\\1", backup + "\\items", backup};
        for (const std::string& folder : targets) {
            if (!sys.Files.Move(folder, folder + ".aside"))
                continue;
            ++swapsMade;
            sys.Files.AddFolder(folder).Descriptor = Private;
            sys.Files.AddFile(folder + "\\manifest.txt").Content = "forged";
        }
    };
    EXPECT_EQ(Run({"--restore", backup}), ExitNothingFound) << err;
    EXPECT_GT(holds, 2);
    EXPECT_EQ(swapsMade, 0);
    EXPECT_EQ(sys.Files.Find(Tsad)->Content, "MZ tsad");
}

// A file in use was copied and left to go at the next start of Windows: a
// restore before that start takes the deletion back, and one after it puts
// the copy back; either way the file stays.
TEST_F(BackupSecurity, APutBackFileInUseIsNoLongerDeletedAtRestart) {
    const std::string named = "No longer deleted at restart " + std::string(Tsad) + "\r\n";
    struct Case {
        const char* When;
        bool Restarted;
        bool CancelRefused;
        int Exit;
        std::string Totals;       // after "Restored from BACKUP: "
        std::string Named;        // the line on standard error that names it; empty: none
        Lines Pending;            // still to be deleted at restart
        std::string CopyInBackup; // empty: moved out of the backup
    } cases[] = {
        {"before the restart",
         false,
         false,
         ExitNothingFound,
         "4 of 5 items put back, 1 already in place, 0 skipped. 1 will no longer be deleted at "
         "restart.",
         named,
         {},
         "MZ tsad"},
        {"after the restart",
         true,
         false,
         ExitNothingFound,
         "5 of 5 items put back, 0 already in place, 0 skipped.",
         "",
         {},
         ""},
        {"before the restart, the deletion not taken back",
         false,
         true,
         ExitRestartNeeded,
         "4 of 5 items put back, 0 already in place, 1 skipped.",
         "Skipped " + std::string(Tsad) +
             ": its deletion at restart cannot be taken back (access denied)\r\n",
         {Tsad},
         "MZ tsad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.When);
        sys.RestartDeletesRefused = false;
        sys.Files.Find(Tsad)->Locked = true;
        RemoveAll();
        ASSERT_EQ(sys.DeletesAtRestart, std::vector<std::string>{Tsad});
        const std::string backup = state.LastRemoval.BackupFolder;
        if (c.Restarted) {
            sys.Files.Find(Tsad)->Locked = false;
            ASSERT_TRUE(sys.Files.DeleteFile(Tsad));
            sys.DeletesAtRestart.clear();
        }
        sys.RestartDeletesRefused = c.CancelRefused;

        EXPECT_EQ(Run({"--restore", backup}), c.Exit) << err;

        EXPECT_EQ(out, "Restored from " + backup + ": " + c.Totals + "\r\n");
        if (c.Named.empty())
            EXPECT_EQ(err.find("deleted at restart"), std::string::npos) << err;
        else
            EXPECT_NE(err.find(c.Named), std::string::npos) << err;
        EXPECT_EQ(sys.DeletesAtRestart, c.Pending);
        EXPECT_EQ(sys.Files.Find(Tsad)->Content, "MZ tsad");
        const std::vector<BackupEntry> entries = Manifest(backup);
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [](const BackupEntry& e) { return e.Origin == Tsad; });
        ASSERT_NE(entry, entries.end());
        const fakes::FakeNode* copy = sys.Files.Find(backup + "\\" + entry->Stored);
        EXPECT_EQ(copy ? copy->Content : "", c.CopyInBackup);
        sys.DeletesAtRestart.clear();
    }
}

// A manifest larger than any removal writes is never read whole: the list
// names it with that reason, a restore refuses it.
TEST_F(BackupSecurity, AManifestLargerThanAnyRemovalWritesIsNotRead) {
    RemoveAll();
    const std::string backup = FirstBackup;
    fakes::FakeNode* manifest = sys.Files.Find(backup + "\\manifest.txt");
    manifest->Content += std::string(17u << 20, '#');

    EXPECT_EQ(Run({"--list-backups"}), ExitNothingFound);
    EXPECT_EQ(out.substr(0, out.find("\r\n")),
              "2026-12-13 19.30.05  cannot be read: its manifest.txt is larger than any removal "
              "writes  " +
                  backup);
    EXPECT_EQ(Run({"--restore", backup}), ExitFailure);
    EXPECT_EQ(err,
              "The backup " + backup +
                  " is not restored: its manifest.txt is larger than any removal writes, so it "
                  "was not read. Nothing was changed.\r\n");
    EXPECT_EQ(sys.Files.Find(Tsad), nullptr);
}

// An item others could change keeps no such right inside the backup, and
// gets back what it had when it is put back.
TEST_F(BackupSecurity, AnItemIsPrivateInTheBackupAndGetsItsPermissionsBack) {
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    const std::string open = MakeDescriptor(std::string(SidUsers), {everyoneModify}, false);
    sys.Files.Find(Tsad)->Descriptor = open;
    RemoveAll();
    EXPECT_EQ(DescriptorOf(std::string(FirstBackup) + "\\items\\1\\tsad.dll"), Private);
    EXPECT_EQ(Manifest(FirstBackup).at(0).Permissions, open);

    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
    EXPECT_EQ(DescriptorOf(Tsad), open);
}

// A cache folder's own files and folders keep nothing another user could
// use inside the backup: a child folder everyone may change, a file of
// another user's, a folder below them, are private there as the item is,
// and each gets back what it had when the item goes back. A link inside
// is neither entered nor changed.
TEST_F(BackupSecurity, WhatAFolderItemHoldsIsPrivateInTheBackupAndGetsItsPermissionsBack) {
    const std::string cache = "C:\\Program Files\\Cydoor\\Cache";
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    const AccessEntry userFull{AceAccessAllowed, 0, FullControl, "S-1-5-21-1-2-3-1002"};
    const std::string open = MakeDescriptor(std::string(SidUsers), {everyoneModify}, false);
    const std::string users = MakeDescriptor("S-1-5-21-1-2-3-1002", {userFull}, false);
    const std::map<std::string, std::string> had = {
        {"", Inherited}, {"sub", open},       {"sub\\deeper", users}, {"sub\\deeper\\x.dat", users},
        {"a.dat", open}, {"b.dat", Inherited}};
    for (const auto& [inside, descriptor] : had) {
        const std::string path = cache + (inside.empty() ? "" : "\\" + inside);
        fakes::FakeNode& node =
            inside.ends_with(".dat") ? sys.Files.AddFile(path) : sys.Files.AddFolder(path);
        node.Descriptor = descriptor;
    }
    sys.Files.AddFolder(cache + "\\link").Attributes |= AttrReparsePoint;
    sys.Files.Find(cache + "\\link")->Descriptor = open;
    Add(FamilyCydoor, KindFolder, "", cache);
    RemoveAll();
    const std::vector<BackupEntry> entries = Manifest(FirstBackup);
    const auto item = std::find_if(entries.begin(), entries.end(),
                                   [&](const BackupEntry& e) { return e.Origin == cache; });
    ASSERT_NE(item, entries.end());
    const std::string stored = std::string(FirstBackup) + "\\" + item->Stored;
    ASSERT_NE(sys.Files.Find(stored), nullptr);
    for (const auto& [inside, descriptor] : had)
        EXPECT_EQ(DescriptorOf(stored + (inside.empty() ? "" : "\\" + inside)), Private)
            << "in the backup: " << inside;
    EXPECT_EQ(DescriptorOf(stored + "\\link"), open) << "a link is not changed";

    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
    for (const auto& [inside, descriptor] : had)
        EXPECT_EQ(DescriptorOf(cache + (inside.empty() ? "" : "\\" + inside)), descriptor)
            << "put back: " << inside;
}

// A backup written before items kept their permissions: its manifest has a
// column less, and it restores as it did.
TEST_F(BackupSecurity, AManifestWithoutPermissionsStillReads) {
    auto entries =
        ParseManifest("\xEF\xBB\xBFQuorvex backup\r\n\r\nkind\tsaved\tstored as\torigin\tvalue\r\n"
                      "file\tmoved\titems\\1\\tsad.dll\tC:\\WINDOWS\\tsad.dll\t\r\n");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->at(0).Origin, "C:\\WINDOWS\\tsad.dll");
    EXPECT_EQ(entries->at(0).Permissions, "");
    EXPECT_FALSE(ParseManifest("kind\tsaved\tstored as\torigin\tvalue\r\n"
                               "file\tmoved\tx\tC:\\x\t\t0102\r\n"))
        << "a sixth field without its column";
    EXPECT_FALSE(ParseManifest("kind\tsaved\tstored as\torigin\tvalue\tpermissions\r\n"
                               "file\tmoved\tx\tC:\\x\t\tnot hex\r\n"));
}

// What a folder holds is kept in its line's permissions column: each
// descriptor once, with the paths that have it.
TEST(ManifestPermissions, WhatAFolderHoldsIsReadBackAsWritten) {
    BackupEntry folder{"folder",
                       "moved",
                       "items\\1\\Cache",
                       "C:\\Cache",
                       {},
                       {},
                       "\x01\x02",
                       {{"a.dat", "\x03"}, {"sub", "\x04"}, {"sub\\b.dat", "\x03"}}};
    const std::string line = ManifestLine(folder);
    EXPECT_EQ(line, "folder\tmoved\titems\\1\\Cache\tC:\\Cache\t\t"
                    "0102;03,612e646174,7375625c622e646174;04,737562\t\t\r\n");
    auto read = ParseManifest(FormatManifest("x", {folder}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(0).Permissions, folder.Permissions);
    EXPECT_EQ(read->at(0).Within, folder.Within);
    for (const char* bad : {"0102;03", "0102;03,", "0102;,612e", "0102;03,612", "0102;03,zz"})
        EXPECT_FALSE(ParseManifest("kind\tsaved\tstored as\torigin\tvalue\tpermissions\r\n"
                                   "folder\tmoved\tx\tC:\\x\t\t" +
                                   std::string(bad) + "\r\n"))
            << bad;
}

// "items" and the item folders are checked as the backup folder is: a
// folder there that others may change may hold what the removal never took.
TEST_F(BackupSecurity, ItemFoldersOthersCouldChangeAreNotRestored) {
    RemoveAll();
    const std::string backup = FirstBackup;
    const AccessEntry everyoneModify{AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)};
    struct Case {
        std::string Folder; // below the backup
        std::string Descriptor;
        std::string Says;
    } cases[] = {
        {"items",
         MakeDescriptor(std::string(SidAdministrators), {SystemFull, AdminsFull, everyoneModify},
                        true),
         "its folder items lets Everyone (S-1-1-0) change it"},
        {"items\\2", MakeDescriptor("S-1-5-21-1-2-3-1002", {SystemFull, AdminsFull}, true),
         "its folder items\\2 belongs to S-1-5-21-1-2-3-1002, not to the Administrators"},
        {"items\\3", Inherited, "its folder items\\3 lets Users (S-1-5-32-545) change it"},
    };
    for (const Case& c : cases) {
        fakes::FakeNode& folder = *sys.Files.Find(backup + "\\" + c.Folder);
        const std::optional<std::string> kept = folder.Descriptor;
        folder.Descriptor = c.Descriptor;
        const Lines files = DriveC();
        const Lines keys = RegistryTree();

        EXPECT_EQ(Run({"--restore"}), ExitFailure) << c.Folder;

        EXPECT_EQ(err.substr(0, err.find("\r\n")),
                  "The backup " + backup + " is not restored: " + c.Says + ". Nothing was changed.")
            << c.Folder;
        EXPECT_EQ(DriveC(), files) << c.Folder;
        EXPECT_EQ(RegistryTree(), keys) << c.Folder;
        folder.Descriptor = kept;
    }
    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
}

// Origins named like devices are no files to make, even in a private backup.
TEST_F(BackupSecurity, OriginsNamedLikeDevicesAreSkippedAndNamed) {
    RemoveAll();
    const std::string folder = FirstBackup;
    std::string lines;
    int item = 10;
    for (const char* origin :
         {"C:\\users\\Public\\CON", "C:\\users\\Public\\COM1", "C:\\users\\Public\\CON.dll"}) {
        const std::string stored = "items\\" + std::to_string(item++) + "\\x.dll";
        sys.Files.AddFile(folder + "\\" + stored).Content = "MZ x";
        lines += "file\tmoved\t" + stored + "\t" + origin + "\t\r\n";
    }
    sys.Files.AddFile(folder + "\\items\\20\\NUL").Content = "MZ x";
    lines += "file\tmoved\titems\\20\\NUL\tC:\\users\\Public\\x.dll\t\r\n";
    sys.Files.Find(folder + "\\manifest.txt")->Content += lines;

    EXPECT_EQ(Run({"--restore"}), ExitRestartNeeded);

    EXPECT_EQ(
        err,
        "Put back C:\\WINDOWS\\SYSTEM\\amcis.dll\r\nPut back C:\\WINDOWS\\SYSTEM\\advert.dll\r\n"
        "Put back C:\\WINDOWS\\SYSTEM\\tsad.dll\r\n"
        "Put back HKEY_LOCAL_MACHINE\\Software\\TimeSink\r\n"
        "Put back HKEY_CURRENT_USER\\Software\\Run, value \"Cydoor\"\r\n"
        "Skipped C:\\users\\Public\\x.dll: kept outside the backup folder "
        "(items\\20\\NUL)\r\n"
        "Skipped C:\\users\\Public\\CON.dll: not a full local path\r\n"
        "Skipped C:\\users\\Public\\COM1: not a full local path\r\n"
        "Skipped C:\\users\\Public\\CON: not a full local path\r\n");
    EXPECT_EQ(sys.Files.Find("C:\\users\\Public"), nullptr);
}

// Without a folder the newest backup is the one: when it cannot be read, an
// older one is not put back in its place unasked.
TEST_F(BackupSecurity, ANewestBackupThatCannotBeReadIsNamedAndNothingRestored) {
    RemoveAll();
    const std::string newest = std::string(Root) + "\\2026-12-14 08.00.00";
    sys.Files.AddFolder(newest).Descriptor = Private;
    sys.Files.AddFile(newest + "\\manifest.txt").Content = "not a manifest";
    const Lines files = DriveC();

    EXPECT_EQ(Run({"--restore"}), ExitFailure);

    EXPECT_EQ(err, UnreadableBackupText(newest, "its manifest.txt cannot be read: no line names "
                                                "its columns") +
                       "\r\nIt is the newest backup, so nothing was restored. To put back an "
                       "older one, name its folder (--list-backups lists them).\r\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(Run({"--restore", FirstBackup}), ExitNothingFound) << err;
}

// An item in use that cannot be copied for lack of space stops the backup as
// any unsaved item does: it and everything after it stay in place.
TEST_F(BackupSecurity, AFullDiskWhileAFileInUseIsCopiedStopsTheBackup) {
    sys.Files.Find(Tsad)->Locked = true;
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    // The empty backup's two files, the in-use file's record, the two files
    // written whole again when it is taken back: the copy is the sixth write.
    sys.FailWritesFrom = 2 + 1 + 2 + 1;

    RemoveAll();

    EXPECT_EQ(Outcome(Tsad).Fate, RemovalFate::Survived);
    EXPECT_EQ(Outcome(Tsad).Reason, SurvivalReason::DiskFull);
    for (const char* later : {Advert, Amcis, "Software\\TimeSink", "Software\\Run"})
        EXPECT_EQ(Outcome(later).Reason, SurvivalReason::NotSaved) << later;
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 5);
    EXPECT_TRUE(sys.DeletesAtRestart.empty());
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

// A line that cannot be written is taken back, from both files: the
// manifest and the registry file never list different items.
TEST_F(BackupSecurity, ALineThatCannotBeWrittenIsTakenBackFromBothFiles) {
    // Files first, then the key: after the empty backup's two files and the
    // three files' records, the key's record in the registry file is the
    // sixth write, in the manifest the seventh, and only that one fails.
    sys.FailWritesFrom = 7;
    sys.FailWritesTo = 7;

    RemoveAll();

    EXPECT_NE(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\TimeSink"), nullptr);
    EXPECT_EQ(ManifestLines(FirstBackup),
              (Lines{"file moved items\\1\\tsad.dll " + std::string(Tsad),
                     "file moved items\\2\\advert.dll " + std::string(Advert),
                     "file moved items\\3\\amcis.dll " + std::string(Amcis)}));
    EXPECT_EQ(RegistryFile(FirstBackup), std::vector<RegFileKey>{});
}

} // namespace
} // namespace quorvex
