// What a removal reports is what happened: items in use, refused or not
// saved are survivors with their reason, nothing is removed without its copy
// in the backup, and nothing the backup holds was left in place.
#include "engine/core/RegistryRoots.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/core/Text.h"
#include "fakes/FamilyCodes.h"
#include "unit/engine/removal/BackupFixture.h"

#include <cerrno>

namespace quorvex {
namespace {

constexpr const char* Tsad = "C:\\WINDOWS\\SYSTEM\\tsad.dll";

struct RemovalResults : BackupFixture {
    // A file in use, as the system reports it while a program holds it.
    fakes::FakeNode& LockedTsad(bool readable) {
        fakes::FakeNode& file = sys.Files.AddFile(Tsad, AttrReadOnly | AttrArchive);
        file.Content = "MZ tsad";
        file.Locked = true;
        file.Unreadable = !readable;
        Add(FamilyTimeSink, KindFile, "", Tsad);
        return file;
    }
};

TEST_F(RemovalResults, AFileInUseThatCanBeReadIsSavedAndGoesAtRestart) {
    LockedTsad(true);
    RemoveAll();

    const FindingOutcome& o = Outcome(Tsad);
    EXPECT_EQ(o.Fate, RemovalFate::RemovedAtRestart);
    EXPECT_TRUE(o.Saved);
    EXPECT_EQ(o.Reason, SurvivalReason::InUse);
    EXPECT_EQ(sys.DeletesAtRestart, Lines{Tsad});
    EXPECT_NE(sys.Files.Find(Tsad), nullptr) << "until Windows restarts";
    std::vector<BackupEntry> entries = Manifest(FirstBackup);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Kind + " " + entries[0].How + " " + entries[0].Origin,
              std::string("file copied ") + Tsad);
    EXPECT_EQ(FileTree(std::string(FirstBackup) + "\\" + entries[0].Stored), FileTree(Tsad));
    EXPECT_EQ(report.Errors, Lines{std::string(Warning) + "\r\n" + Tsad + " (TimeSink)\r\n" +
                                   "\r\n" + Reboot + AtRestart});
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 1) << "it is there until the restart";
}

// A file in use that cannot be saved stays, and so does one that Windows
// will not remove at its next start: neither is in the manifest.
TEST_F(RemovalResults, AFileInUseThatCannotBeSavedOrScheduledStays) {
    struct Case {
        const char* Why;
        bool Readable;
        bool RestartRefused;
    } cases[] = {
        {"unreadable", false, false},
        {"restart refused", true, true},
    };
    for (const Case& c : cases) {
        sys.Files = fakes::FakeFileSystem();
        report.Errors.clear();
        state.ResetFindings();
        sys.RestartDeletesRefused = c.RestartRefused;
        LockedTsad(c.Readable);
        const Lines before = DriveC();

        RemoveAll();

        const FindingOutcome& o = Outcome(Tsad);
        EXPECT_EQ(o.Fate, RemovalFate::Survived) << c.Why;
        EXPECT_FALSE(o.Saved) << c.Why;
        EXPECT_EQ(o.Reason, SurvivalReason::InUse) << c.Why;
        EXPECT_TRUE(sys.DeletesAtRestart.empty()) << c.Why;
        EXPECT_EQ(DriveC(), before) << c.Why;
        EXPECT_EQ(report.Errors, Lines{std::string(Warning) + "\r\n" + Tsad +
                                       " (TimeSink): in use\r\n" + "\r\n" + Reboot})
            << c.Why;
        // Nothing was saved, so there is no backup to list or restore.
        EXPECT_EQ(state.LastRemoval.BackupFolder, "") << c.Why;
        EXPECT_TRUE(ListBackups(sys, sys).empty()) << c.Why;
        EXPECT_EQ(FileTree("C:\\ProgramData\\Quorvex\\Backup"), Lines{" [0010] "}) << c.Why;
    }
}

// Windows deletes at its next start by path: where someone else could turn a
// folder on the way into a link, that deletion could be aimed at any file of
// the same name, the backup's copy included. Such a file stays, uncopied,
// with what to do; every folder from the drive root down counts, and only
// rights that aim a path do.
TEST_F(RemovalResults, AFileInUseGoesAtRestartOnlyWhereNoOneElseCanChangeItsWay) {
    auto descriptor = [](std::string owner, std::vector<AccessEntry> entries) {
        SecurityDescriptor d{std::move(owner), {}, true, false, std::move(entries)};
        return FormatSecurityDescriptor(d);
    };
    const AccessEntry system{AceAccessAllowed, 0, FullControl, std::string(SidSystem)};
    const AccessEntry admins{AceAccessAllowed, 0, FullControl, std::string(SidAdministrators)};
    const std::string everyoneModifies =
        descriptor(std::string(SidAdministrators),
                   {system, admins, {AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)}});
    // As Windows sets its system drive's root: users may add folders there,
    // and modify only what they make below.
    const std::string windowsRoot =
        descriptor(std::string(SidTrustedInstaller),
                   {system,
                    admins,
                    {AceAccessAllowed, 0, 0x1200a9, std::string(SidUsers)},
                    {AceAccessAllowed, 0, 0x4, "S-1-5-11"},
                    {AceAccessAllowed, AceInheritOnly | AceObjectInherit | AceContainerInherit,
                     0x1301bf, "S-1-5-11"}});
    const std::string anotherUsers = descriptor("S-1-5-21-1-2-3-1002", {system, admins});
    struct Case {
        const char* Folder;
        const std::string& Descriptor;
        bool Scheduled;
    } cases[] = {
        {"C:\\", everyoneModifies, false},
        {"C:\\WINDOWS", anotherUsers, false},
        {"C:\\WINDOWS\\SYSTEM", everyoneModifies, false},
        {"C:\\", windowsRoot, true},
    };
    for (const Case& c : cases) {
        sys.Files = fakes::FakeFileSystem();
        sys.DeletesAtRestart.clear();
        report.Errors.clear();
        state.ResetFindings();
        LockedTsad(true);
        sys.Files.Find(c.Folder)->Descriptor = c.Descriptor;
        const Lines before = DriveC();

        RemoveAll();

        const FindingOutcome& o = Outcome(Tsad);
        if (c.Scheduled) {
            EXPECT_EQ(o.Fate, RemovalFate::RemovedAtRestart) << c.Folder;
            EXPECT_EQ(sys.DeletesAtRestart, Lines{Tsad}) << c.Folder;
            continue;
        }
        EXPECT_EQ(o.Fate, RemovalFate::Survived) << c.Folder;
        EXPECT_FALSE(o.Saved) << c.Folder;
        EXPECT_EQ(o.Reason, SurvivalReason::InUseUnsafeWay) << c.Folder;
        EXPECT_TRUE(sys.DeletesAtRestart.empty()) << c.Folder;
        EXPECT_EQ(DriveC(), before) << c.Folder;
        EXPECT_EQ(state.LastRemoval.BackupFolder, "") << c.Folder << ": no copy kept";
        EXPECT_EQ(report.Errors,
                  Lines{std::string(Warning) + "\r\n" + Tsad +
                        " (TimeSink): in use, in a folder other users can change: "
                        "close the program that holds it and run Quorvex again\r\n\r\n" +
                        Reboot})
            << c.Folder;
    }
}

// A run that saves nothing must not hide the backup of an earlier one from
// "--restore".
TEST_F(RemovalResults, ARunThatSavesNothingLeavesTheNewestBackupAsItWas) {
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\advert.dll").Content = "MZ advert";
    Add(FamilyAureate, KindFile, "", "C:\\WINDOWS\\SYSTEM\\advert.dll");
    RemoveAll();
    ASSERT_EQ(state.LastRemoval.BackupFolder, FirstBackup);

    state.ResetFindings();
    sys.Now.Hour = 20;
    LockedTsad(false);
    RemoveAll();

    EXPECT_EQ(Run({"--restore"}), ExitNothingFound);
    EXPECT_EQ(out, std::string("Restored from ") + FirstBackup +
                       ": 1 of 1 item put back, 0 already in place, 0 skipped.\r\n");
    EXPECT_NE(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\advert.dll"), nullptr);
}

TEST_F(RemovalResults, ARegistryRefusalIsReportedWithTheReasonTheRegistryGave) {
    auto& reg = sys.RegistryData;
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink", "Id", "1");
    fakes::FakeKey& timeSink = *reg.Find(RegRoot::LocalMachine, "Software\\TimeSink");
    timeSink.Undeletable = true;
    timeSink.Refusal = ChangeResult::Failed(SurvivalReason::Other, SystemError::Win32(1234));
    reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd_load.exe");
    fakes::FakeKey& run = *reg.Find(RegRoot::CurrentUser, "Software\\Run");
    run.Undeletable = true;
    run.Refusal = ChangeResult::Failed(SurvivalReason::InUse, SystemError::Win32(32));
    Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");

    RemoveAll();

    EXPECT_EQ(Outcome("Software\\TimeSink").Reason, SurvivalReason::Other);
    EXPECT_EQ(Outcome("Software\\TimeSink").Code, SystemError::Win32(1234));
    EXPECT_EQ(Outcome("Software\\Run").Reason, SurvivalReason::InUse);
    ASSERT_EQ(report.Errors.size(), 1u);
    // A reason without words of its own says the system's code; one with
    // words says only those.
    EXPECT_NE(report.Errors[0].find(
                  "HKEY_LOCAL_MACHINE\\Software\\TimeSink (TimeSink): not removed: error 1234\r\n"),
              std::string::npos);
    EXPECT_NE(report.Errors[0].find("HKEY_CURRENT_USER\\Software\\Run, value \"Cydoor\" "
                                    "(Cydoor): in use\r\n"),
              std::string::npos);
}

TEST_F(RemovalResults, AKeyOrValueThatCannotBeDeletedStaysAndLeavesTheBackup) {
    auto& reg = sys.RegistryData;
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink", "Id", "1");
    reg.Find(RegRoot::LocalMachine, "Software\\TimeSink")->Undeletable = true;
    reg.SetInteger(RegRoot::LocalMachine, "Software\\Aureate", "Id", 2);
    reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd_load.exe");
    reg.Find(RegRoot::CurrentUser, "Software\\Run")->Undeletable = true;
    Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
    Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Aureate");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");
    const Lines keys = RegistryTree();

    RemoveAll();

    for (const char* path : {"Software\\TimeSink", "Software\\Run"}) {
        const FindingOutcome& o = Outcome(path);
        EXPECT_EQ(o.Fate, RemovalFate::Survived) << path;
        EXPECT_EQ(o.Reason, SurvivalReason::AccessDenied) << path;
        EXPECT_FALSE(o.Saved) << path;
    }
    EXPECT_EQ(Outcome("Software\\Aureate").Fate, RemovalFate::Removed);
    Lines left = keys;
    std::erase_if(left, [](const std::string& l) { return l.find("\\Aureate") != l.npos; });
    EXPECT_EQ(RegistryTree(), left);
    EXPECT_EQ(ManifestLines(FirstBackup),
              Lines{"key exported registry.reg HKEY_LOCAL_MACHINE\\Software\\Aureate"});
    EXPECT_EQ(RegistryFile(FirstBackup),
              (std::vector<RegFileKey>{
                  {"HKEY_LOCAL_MACHINE\\Software\\Aureate", {{"Id", RegValue{4, {2, 0, 0, 0}}}}}}));
    ASSERT_EQ(report.Errors.size(), 1u);
    EXPECT_NE(report.Errors[0].find(
                  "HKEY_LOCAL_MACHINE\\Software\\TimeSink (TimeSink): access denied\r\n"),
              std::string::npos);
    EXPECT_NE(report.Errors[0].find("HKEY_CURRENT_USER\\Software\\Run, value \"Cydoor\" "
                                    "(Cydoor): access denied\r\n"),
              std::string::npos);
}

// The system deletes a key's sub-keys one by one before the key itself: a
// protected one below stops only the last step, and what went on the way
// must still be in the backup.
TEST_F(RemovalResults, AKeyDeletedOnlyInPartKeepsItsExport) {
    auto& reg = sys.RegistryData;
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink", "Id", "1");
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink\\Ad", "Url", "http://ads");
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink\\Guard", "Lock", "1");
    reg.Find(RegRoot::LocalMachine, "Software\\TimeSink\\Guard")->Undeletable = true;
    Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
    const Lines keys = RegistryTree();

    RemoveAll();

    const FindingOutcome& o = Outcome("Software\\TimeSink");
    EXPECT_EQ(o.Fate, RemovalFate::Survived);
    EXPECT_EQ(o.Reason, SurvivalReason::AccessDenied);
    EXPECT_TRUE(o.Saved);
    EXPECT_EQ(reg.Find(RegRoot::LocalMachine, "Software\\TimeSink\\Ad"), nullptr);
    EXPECT_EQ(RegistryFile(FirstBackup).size(), 3u);

    RestoreResult restored = RestoreBackup(sys, sys, sys, FirstBackup);
    // The key is put back; the values the removal left hold what the backup
    // has, so nothing is named.
    EXPECT_EQ(restored.PutBack, Lines{"HKEY_LOCAL_MACHINE\\Software\\TimeSink"});
    EXPECT_EQ(restored.Skipped, Lines{});
    EXPECT_EQ(restored.LeftWithin, Lines{});
    EXPECT_EQ(RegistryTree(), keys);
}

TEST_F(RemovalResults, WithoutABackupFolderNothingIsRemoved) {
    sys.UnwritableFolders = {"C:\\ProgramData"};
    sys.Files.AddFile(Tsad).Content = "MZ";
    sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\ad.gif");
    sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Aureate", "Id", "1");
    sys.RegistryData.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd_load.exe");
    Add(FamilyTimeSink, KindFile, "", Tsad);
    Add(FamilyCydoor, KindFolder, "", "C:\\WINDOWS\\Cydoor");
    Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Aureate");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");
    const Lines files = DriveC();
    const Lines keys = RegistryTree();

    RemoveAll();

    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
    ASSERT_EQ(state.LastRemoval.Outcomes.size(), 4u);
    for (const FindingOutcome& o : state.LastRemoval.Outcomes) {
        EXPECT_EQ(o.Fate, RemovalFate::Survived) << o.FindingIndex;
        EXPECT_EQ(o.Reason, SurvivalReason::NotSaved) << o.FindingIndex;
    }
    EXPECT_EQ(state.LastRemoval.BackupFolder, "");
    // One message says why, before anything was touched.
    EXPECT_EQ(report.Errors,
              Lines{"Quorvex cannot keep its backup safely: C:\\ProgramData\\Quorvex cannot be "
                    "created. Nothing was changed.\r\nTo mend it, remove what stands in the way "
                    "of C:\\ProgramData\\Quorvex and run Quorvex again as an administrator."});
}

// The disk fills up during the removal: whichever write into the backup is
// the first to fail, an item reported as not saved is still where it was,
// and one reported as removed is gone from there and whole in the backup.
TEST_F(RemovalResults, WhereverTheDiskFillsAnItemNotSavedStaysInPlace) {
    constexpr const char* Cache = "C:\\Program Files\\Cydoor\\Cache";
    const std::string backupItems = std::string(FirstBackup) + "\\items";
    auto plant = [&] {
        sys = fakes::FakeSystem();
        report = fakes::RecordingReporter();
        state.ResetFindings();
        sys.Files.AddFile(Tsad).Content = "MZ tsad";
        sys.Files.AddFile(std::string(Cache) + "\\Sub\\ad.gif").Content = "GIF";
        sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Aureate", "Id", "1");
        sys.RegistryData.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd.exe");
        Add(FamilyTimeSink, KindFile, "", Tsad);
        Add(FamilyCydoor, KindFolder, "", Cache);
        Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Aureate");
        Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");
    };
    // Some item folder of the backup holds an entry of this name as planted.
    auto savedWhole = [&](std::string_view name, const Lines& planted) {
        fakes::FakeNode* items = sys.Files.Find(backupItems);
        for (std::size_t i = 1; items && i <= items->Children.size(); ++i)
            if (FileTree(backupItems + "\\" + std::to_string(i) + "\\" + std::string(name)) ==
                planted)
                return true;
        return false;
    };

    plant();
    const Lines tsad = FileTree(Tsad);
    const Lines cache = FileTree(Cache);
    RemoveAll();
    const int writes = sys.FileWrites;
    ASSERT_GT(writes, 0);
    ASSERT_EQ(ItemsLeft(state.LastRemoval), 0);

    int runsWithBoth = 0;
    for (int failing = 1; failing <= writes; ++failing) {
        plant();
        sys.FailWritesFrom = failing;
        RemoveAll();
        const std::string when = "the disk full from write " + std::to_string(failing);
        ASSERT_EQ(state.LastRemoval.Outcomes.size(), 4u) << when;
        int removed = 0;
        for (const FindingOutcome& o : state.LastRemoval.Outcomes) {
            const Finding& finding = state.Findings[static_cast<std::size_t>(o.FindingIndex)];
            const std::string what = when + ": " + finding.ItemPath + " " + finding.ValueName;
            if (o.Fate == RemovalFate::Removed) {
                ++removed;
                EXPECT_TRUE(o.Saved) << what;
            } else {
                EXPECT_EQ(o.Fate, RemovalFate::Survived) << what;
                EXPECT_TRUE(o.Reason == SurvivalReason::NotSaved ||
                            o.Reason == SurvivalReason::DiskFull)
                    << what;
                EXPECT_FALSE(o.Saved) << what;
            }
            const bool stays = o.Fate != RemovalFate::Removed;
            if (finding.Kind == KindRegistry) {
                fakes::FakeKey* key = sys.RegistryData.Find(
                    ParseRootKeyName(finding.RootKey).value(), finding.ItemPath);
                const bool there =
                    key && (finding.ValueName.empty() || key->FindValue(finding.ValueName));
                EXPECT_EQ(there, stays) << what;
                continue;
            }
            const Lines& planted = finding.Kind == KindFile ? tsad : cache;
            EXPECT_EQ(FileTree(finding.ItemPath), stays ? planted : Lines{}) << what;
            EXPECT_EQ(savedWhole(ExtractFileName(finding.ItemPath), planted), !stays) << what;
        }
        // Its files replaced whole, the backup still lists every item that
        // left its place, and nothing else.
        if (!state.LastRemoval.BackupFolder.empty())
            EXPECT_EQ(Manifest(state.LastRemoval.BackupFolder).size(),
                      static_cast<std::size_t>(removed))
                << when;
        else
            EXPECT_EQ(removed, 0) << when;
        runsWithBoth += removed > 0 && removed < 4;
    }
    EXPECT_GT(runsWithBoth, 0) << "the disk never filled between two items";
}

// regedit's format writes a line break in a value's name as "\r" or "\n",
// but has no escape in a key's "[...]" line; a null character ends a name
// in every call that would put it back. A key holding such a name stays,
// with that reason; one whose names the file carries goes, and a restore
// gives every name back exactly.
TEST_F(RemovalResults, NamesTheRegistryFileCannotCarryKeepTheKeyWithTheReason) {
    struct Case {
        const char* What;
        std::string SubKey;
        std::string ValueName;
        bool Removed;
    } cases[] = {
        {"a value named with line breaks", "Ad", "two\r\nlines\n", true},
        {"a value named with a backslash and a quote", "Ad", "a\\\"b\\r", true},
        {"a key named with a line break", "two\nlines", "Url", false},
        {"a value named with a null character", "Ad", std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        const std::string key = std::string("Software\\") + c.What;
        sys.RegistryData.SetString(RegRoot::LocalMachine, key + "\\" + c.SubKey, c.ValueName, "1");
        Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", key);
    }
    const Lines keys = RegistryTree();

    RemoveAll();

    for (const Case& c : cases) {
        const FindingOutcome& o = Outcome(std::string("Software\\") + c.What);
        EXPECT_EQ(o.Fate, c.Removed ? RemovalFate::Removed : RemovalFate::Survived) << c.What;
        EXPECT_EQ(o.Reason, c.Removed ? SurvivalReason::None : SurvivalReason::NameNotSavable)
            << c.What;
    }
    EXPECT_EQ(RestoreBackup(sys, sys, sys, FirstBackup).Restored(), 2);
    EXPECT_EQ(RegistryTree(), keys);
}

// The message lists the files that go at restart first, then every other
// survivor with its reason.
TEST_F(RemovalResults, TheMessageNamesScheduledFilesFirstThenTheOtherSurvivors) {
    sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Aureate", "Id", "1");
    sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate")->Undeletable = true;
    Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Aureate");
    sys.Files.AddFile("C:\\WINDOWS\\amcis.dll").Locked = true;
    sys.Files.Find("C:\\WINDOWS\\amcis.dll")->Unreadable = true;
    Add(FamilyAureate, KindFile, "", "C:\\WINDOWS\\amcis.dll");
    LockedTsad(true);

    RemoveAll();

    EXPECT_EQ(report.Errors,
              Lines{std::string(Warning) + "\r\n" + Tsad + " (TimeSink)\r\n" +
                    "C:\\WINDOWS\\amcis.dll (Aureate): in use\r\n"
                    "HKEY_LOCAL_MACHINE\\Software\\Aureate (Aureate): access denied\r\n" +
                    "\r\n" + Reboot + AtRestart});
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 3);
}

// The direct road (--clean): the log says how many items are left and why,
// never that the system is clean; each goes to standard error; exit code 3.
TEST_F(RemovalResults, CleanReportsEverySurvivorAndExitsWithThree) {
    const std::string saved = std::string("\r\nRemoved items are saved in ") + FirstBackup +
                              "\r\nTo put them back, run: quorvex.exe --restore \"" + FirstBackup +
                              "\"\r\n";
    struct Case {
        bool WithAdvert;
        std::string Result;
    } cases[] = {
        {false,
         "1 item is still on your system:\r\n" + std::string(Tsad) +
             " (TimeSink): in use\r\nPlease reboot your system, then run Quorvex again.\r\n"},
        {true, "2 items are still on your system:\r\n" + std::string(Tsad) +
                   " (TimeSink): in use\r\nC:\\WINDOWS\\SYSTEM\\advert.dll (Aureate): in use, "
                   "removed when Windows restarts\r\n"
                   "Please reboot your system, then run Quorvex again.\r\n" +
                   saved},
    };
    for (const Case& c : cases) {
        sys = fakes::FakeSystem();
        report = fakes::RecordingReporter();
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        fakes::FakeNode& tsad = sys.Files.AddFile(Tsad);
        tsad.Locked = tsad.Unreadable = true;
        if (c.WithAdvert)
            sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\advert.dll").Locked = true;

        EXPECT_EQ(Run({"--clean"}), ExitRestartNeeded);

        const std::string tail = "\r\nResult:\r\n=======\r\n\r\n" + c.Result;
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), tail.size())), tail) << out;
        EXPECT_EQ(out.find("cleaned"), std::string::npos);
        EXPECT_NE(err.find(std::string(Tsad) + " (TimeSink): in use\r\n"), std::string::npos)
            << err;
    }
}

// Where the system holds registry changes back (the hive files of an
// installation that is not running), each file is kept in the backup before
// it is written; a file that cannot be kept or written keeps its entries,
// and those are reported as still there.
TEST_F(RemovalResults, RegistryChangesHeldBackAreWrittenOnlyAfterTheirFileIsKept) {
    constexpr const char* Hive = "C:\\WINDOWS\\SYSTEM32\\CONFIG\\SOFTWARE";
    struct Case {
        const char* Why;
        bool HiveThere; // else it cannot be kept
        bool WriteFails;
        RemovalFate Fate;
        const char* Reason; // in the message, when it survived
    } cases[] = {
        {"written", true, false, RemovalFate::Removed, ""},
        {"file not kept", false, false, RemovalFate::Survived, "not removed"},
        {"not written", true, true, RemovalFate::Survived,
         "not removed: error 5 (Input/output error)"},
    };
    for (const Case& c : cases) {
        sys = fakes::FakeSystem();
        report = fakes::RecordingReporter();
        state.ResetFindings();
        auto plant = [this] {
            sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Aureate", "Id", "1");
        };
        plant();
        if (c.HiveThere)
            sys.Files.AddFile(Hive).Content = "regf as it was";
        std::vector<std::string> offered;
        sys.OnCommitRegistryChanges =
            [&](const std::function<ChangeResult(const std::string&)>& keep) {
                offered.push_back(Hive);
                const ChangeResult kept = keep(Hive);
                if (kept && !c.WriteFails)
                    return kept;
                plant(); // the changes are dropped
                return kept ? ChangeResult::Failed(SurvivalReason::Other, SystemError::Errno(EIO))
                            : kept;
            };
        Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Aureate");

        RemoveAll();

        EXPECT_EQ(offered, Lines{Hive}) << c.Why;
        const FindingOutcome& o = Outcome("Software\\Aureate");
        EXPECT_EQ(o.Fate, c.Fate) << c.Why;
        EXPECT_EQ(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Aureate") != nullptr,
                  c.Fate == RemovalFate::Survived)
            << c.Why;
        Lines manifest{"key exported registry.reg HKEY_LOCAL_MACHINE\\Software\\Aureate"};
        if (c.HiveThere) {
            manifest.push_back(std::string("hive copied items\\1\\SOFTWARE ") + Hive);
            EXPECT_EQ(FileTree(std::string(FirstBackup) + "\\items\\1\\SOFTWARE"), FileTree(Hive))
                << c.Why;
        }
        EXPECT_EQ(ManifestLines(FirstBackup), manifest) << c.Why;
        // The hive's copy is no item of its own: it is never put back by itself.
        ASSERT_EQ(ListBackups(sys, sys).size(), 1u) << c.Why;
        EXPECT_EQ(ListBackups(sys, sys)[0].Items, 1) << c.Why;
        const Lines message{std::string(Warning) +
                            "\r\nHKEY_LOCAL_MACHINE\\Software\\Aureate (Aureate): " + c.Reason +
                            "\r\n\r\n" + Reboot};
        EXPECT_EQ(report.Errors, c.Fate == RemovalFate::Survived ? message : Lines{}) << c.Why;
    }
}

// A file that went into the backup with its folder is saved, whichever of
// the two went first.
TEST_F(RemovalResults, AFileThatWentWithItsFolderIsSaved) {
    for (bool typeDescending : {false, true}) {
        sys = fakes::FakeSystem();
        report = fakes::RecordingReporter();
        state.ResetFindings();
        sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\cd_clint.dll").Content = "MZ";
        Add(FamilyCydoor, KindFile, "", "C:\\WINDOWS\\Cydoor\\cd_clint.dll");
        Add(FamilyCydoor, KindFolder, "", "C:\\WINDOWS\\Cydoor");
        RemoveAll(typeDescending);
        for (const FindingOutcome& o : state.LastRemoval.Outcomes) {
            EXPECT_EQ(o.Fate, RemovalFate::Removed) << typeDescending;
            EXPECT_TRUE(o.Saved) << typeDescending << " " << o.FindingIndex;
        }
    }
}

} // namespace
} // namespace quorvex
