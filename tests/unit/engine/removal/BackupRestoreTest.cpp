#include "engine/core/Utf16.h"
#include "engine/removal/BackupState.h"
#include "fakes/FamilyCodes.h"
#include "unit/engine/removal/BackupFixture.h"

namespace quorvex {
namespace {

using fakes::FakeValue;

constexpr const char* HomeDll = "C:\\u\\\u0414\u043E\u043C\\tsad.dll";

std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
    std::string bytes = Utf16ToBytes(text);
    return {bytes.begin(), bytes.end()};
}

// A machine with one finding of every kind, each beside something that stays.
struct Planted : BackupFixture {
    Planted() { Plant(); }

    void Plant() {
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll", AttrReadOnly | AttrHidden | AttrArchive)
            .Content = std::string("MZ\0tsad", 7);
        sys.Files.AddFile(HomeDll).Content = "MZ home";
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\advert.dll").Content = "MZ advert";
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\kernel32.dll").Content = "MZ kernel";
        sys.Files.AddFolder("C:\\Program Files\\Cydoor\\Cache", AttrHidden);
        sys.Files.AddFile("C:\\Program Files\\Cydoor\\Cache\\Sub\\ad1.gif").Content = "GIF1";
        sys.Files.AddFile("C:\\Program Files\\Cydoor\\Cache\\ad2.gif", AttrSystem).Content = "GIF2";
        sys.Files.AddFolder("C:\\Program Files\\Cydoor\\Cache\\Empty");
        sys.Files.AddFile("C:\\Program Files\\Cydoor\\readme.txt").Content = "stays";

        auto& reg = sys.RegistryData;
        const RegRoot lm = RegRoot::LocalMachine;
        reg.SetString(lm, "Software\\TimeSink", "", "TimeSink \u65E5\u672C");
        reg.SetString(lm, "Software\\TimeSink", "Path", "C:\\Program Files\\\"TimeSink\"");
        reg.SetInteger(lm, "Software\\TimeSink", "Count", 42);
        reg.SetBinary(lm, "Software\\TimeSink", "Blob", std::vector<std::uint8_t>(40, 0xA5));
        reg.SetString(lm, "Software\\TimeSink", "Exp", "%WINDIR%\\ts", RegDataType::ExpandString);
        reg.Create(lm, "Software\\TimeSink\\Ad\\Deep")
            .Values.push_back(
                {"Servers", RegDataType::MultiString, Utf16Bytes(std::u16string(u"a\0b\0\0", 5))});
        reg.Create(lm, "Software\\TimeSink\\Empty");
        reg.SetString(lm, "Software\\TimeSinkNeighbour", "z", "3");
        reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Keep", "keep.exe");
        reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd_load.exe");
        reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Later", "later.exe");

        Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
        Add(FamilyTimeSink, KindFile, "", HomeDll);
        Add(FamilyAureate, KindFile, "", "C:\\WINDOWS\\SYSTEM\\advert.dll");
        Add(FamilyCydoor, KindFolder, "", "C:\\Program Files\\Cydoor\\Cache");
        Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
        Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");
    }
};

TEST_F(Planted, RemovalSavesEverythingAndRestoreBringsBackExactlyWhatWasThere) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    const Lines cache = FileTree("C:\\Program Files\\Cydoor\\Cache");
    const Lines tsad = FileTree("C:\\WINDOWS\\SYSTEM\\tsad.dll");

    RemoveAll();

    EXPECT_TRUE(report.Errors.empty());
    EXPECT_EQ(state.LastRemoval.BackupFolder, FirstBackup);
    ASSERT_EQ(state.LastRemoval.Outcomes.size(), 6u);
    for (const FindingOutcome& o : state.LastRemoval.Outcomes) {
        EXPECT_EQ(o.Fate, RemovalFate::Removed) << o.FindingIndex;
        EXPECT_TRUE(o.Saved) << o.FindingIndex;
    }
    for (const char* gone : {"C:\\WINDOWS\\SYSTEM\\tsad.dll", HomeDll,
                             "C:\\WINDOWS\\SYSTEM\\advert.dll", "C:\\Program Files\\Cydoor\\Cache"})
        EXPECT_EQ(sys.Files.Find(gone), nullptr) << gone;
    EXPECT_NE(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\kernel32.dll"), nullptr);
    EXPECT_NE(sys.Files.Find("C:\\Program Files\\Cydoor\\readme.txt"), nullptr);
    EXPECT_EQ(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\TimeSink"), nullptr);
    EXPECT_NE(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\TimeSinkNeighbour"), nullptr);
    fakes::FakeKey* run = sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->FindValue("Cydoor"), nullptr);
    EXPECT_EQ(run->Values.size(), 2u);

    // Rows go in display order: the folder, the files, the keys.
    const std::string folder = FirstBackup;
    EXPECT_EQ(ManifestLines(folder),
              (Lines{"folder moved items\\1\\Cache C:\\Program Files\\Cydoor\\Cache",
                     "file moved items\\2\\tsad.dll C:\\WINDOWS\\SYSTEM\\tsad.dll",
                     std::string("file moved items\\3\\tsad.dll ") + HomeDll,
                     "file moved items\\4\\advert.dll C:\\WINDOWS\\SYSTEM\\advert.dll",
                     "key exported registry.reg HKEY_LOCAL_MACHINE\\Software\\TimeSink",
                     "value exported registry.reg HKEY_CURRENT_USER\\Software\\Run Cydoor"}));
    EXPECT_EQ(FileTree(folder + "\\items\\1\\Cache"), cache);
    EXPECT_EQ(FileTree(folder + "\\items\\2\\tsad.dll"), tsad);
    EXPECT_EQ(sys.Files.Find(folder + "\\items\\3\\tsad.dll")->Content, "MZ home");

    auto sz = [](std::u16string text) { return RegValue{1, Utf16Bytes(text + u'\0')}; };
    const std::string lm = "HKEY_LOCAL_MACHINE\\Software\\TimeSink";
    EXPECT_EQ(RegistryFile(folder),
              (std::vector<RegFileKey>{
                  {lm,
                   {{"", sz(u"TimeSink \u65E5\u672C")},
                    {"Path", sz(u"C:\\Program Files\\\"TimeSink\"")},
                    {"Count", RegValue{4, {42, 0, 0, 0}}},
                    {"Blob", RegValue{3, std::vector<std::uint8_t>(40, 0xA5)}},
                    {"Exp", RegValue{2, Utf16Bytes(std::u16string(u"%WINDIR%\\ts\0", 12))}}}},
                  {lm + "\\Ad", {}},
                  {lm + "\\Ad\\Deep",
                   {{"Servers", RegValue{7, Utf16Bytes(std::u16string(u"a\0b\0\0", 5))}}}},
                  {lm + "\\Empty", {}},
                  {"HKEY_CURRENT_USER\\Software\\Run", {{"Cydoor", sz(u"cd_load.exe")}}},
              }));

    // Appended item by item, the files hold what a backup written whole
    // holds, as older versions wrote it: those restore alike.
    EXPECT_EQ(sys.Files.Find(folder + "\\manifest.txt")->Content,
              FormatManifest(QuorvexRemovalTexts().RestoreCommand(folder), Manifest(folder)));
    EXPECT_EQ(sys.Files.Find(folder + "\\registry.reg")->Content,
              EncodeRegFile(FormatRegFile(RegistryFile(folder))));

    RestoreResult restored = RestoreBackup(sys, sys, sys, folder);
    EXPECT_TRUE(restored.Readable);
    EXPECT_EQ(restored.Note, "");
    // Each item once: a file, a folder, a key with all below it, a value.
    EXPECT_EQ(restored.Items, 6);
    EXPECT_EQ(restored.PutBack,
              (Lines{"C:\\WINDOWS\\SYSTEM\\advert.dll", HomeDll, "C:\\WINDOWS\\SYSTEM\\tsad.dll",
                     "C:\\Program Files\\Cydoor\\Cache", "HKEY_LOCAL_MACHINE\\Software\\TimeSink",
                     "HKEY_CURRENT_USER\\Software\\Run, value \"Cydoor\""}));
    EXPECT_EQ(restored.Skipped, Lines{});
    EXPECT_EQ(restored.LeftWithin, Lines{});
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);

    // Everything is in place now: a second restore changes nothing.
    RestoreResult again = RestoreBackup(sys, sys, sys, folder);
    EXPECT_TRUE(again.Readable);
    EXPECT_EQ(again.Restored(), 0);
    // The files are back in their places and no longer in the backup, the
    // keys and values hold what the backup has: each item is in place.
    EXPECT_EQ(again.InPlace, restored.PutBack);
    EXPECT_EQ(again.Skipped, Lines{});
    EXPECT_EQ(again.LeftWithin, Lines{});
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

// The manifest an earlier version wrote for the Planted removal, before the
// family and the rule of each item were listed: the columns end at
// "permissions". Each file had the fakes' descriptor, and so did all the
// folder held.
std::string ManifestWithoutFamilyAndRule() {
    const std::string had =
        "01000480140000000000000000000000240000000102000000000005200000002002000002004c0003000000"
        "00101400ff011f0001010000000000051200000000101800ff011f0001020000000000052000000020020000"
        "00101800a900120001020000000000052000000021020000";
    return "\xEF\xBB\xBFQuorvex backup: what one removal took away, and where it is kept.\r\n"
           "To put it all back: quorvex.exe --restore "
           "\"C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05\"\r\n"
           "\r\n"
           "kind\tsaved\tstored as\torigin\tvalue\tpermissions\r\n"
           "folder\tmoved\titems\\1\\Cache\tC:\\Program Files\\Cydoor\\Cache\t\t" +
           had + ";" + had + ",456d707479,537562,5375625c6164312e676966,6164322e676966\r\n" +
           "file\tmoved\titems\\2\\tsad.dll\tC:\\WINDOWS\\SYSTEM\\tsad.dll\t\t" + had + "\r\n" +
           "file\tmoved\titems\\3\\tsad.dll\t" + HomeDll + "\t\t" + had + "\r\n" +
           "file\tmoved\titems\\4\\advert.dll\tC:\\WINDOWS\\SYSTEM\\advert.dll\t\t" + had + "\r\n" +
           "key\texported\tregistry.reg\tHKEY_LOCAL_MACHINE\\Software\\TimeSink\t\t\r\n"
           "value\texported\tregistry.reg\tHKEY_CURRENT_USER\\Software\\Run\tCydoor\t\r\n";
}

// A backup made before items named their finding's family and rule lists,
// reads and restores as it did; its items name no family and no rule.
TEST_F(Planted, ABackupFromBeforeFamiliesAndRulesWereListedRestoresAsItDid) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    RemoveAll();
    const std::string folder = FirstBackup;
    const Lines written = ManifestLines(folder);
    sys.Files.Find(folder + "\\manifest.txt")->Content = ManifestWithoutFamilyAndRule();

    EXPECT_EQ(ManifestLines(folder), written);
    for (const BackupEntry& entry : Manifest(folder)) {
        EXPECT_EQ(entry.Family, "") << entry.Origin;
        EXPECT_EQ(entry.Rule, "") << entry.Origin;
        EXPECT_EQ(entry.Permissions.empty(), entry.Kind == "key" || entry.Kind == "value")
            << entry.Origin;
    }
    EXPECT_EQ(Run({"--list-backups"}), ExitNothingFound);
    EXPECT_NE(out.find("2026-12-13 19.30.05  6 items  "), std::string::npos) << out;
    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

// What came back meanwhile is never overwritten: it is named, the rest put
// back, and the command line says so with exit code 3.
TEST_F(Planted, RestoreSkipsWhatExistsAgainAndNamesIt) {
    RemoveAll();
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll").Content = "new";
    sys.RegistryData.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "other.exe");
    sys.RegistryData.SetInteger(RegRoot::LocalMachine, "Software\\TimeSink", "Count", 7);

    EXPECT_EQ(Run({"--restore"}), ExitRestartNeeded);

    // The key is put back but for the value that holds other data now.
    EXPECT_EQ(out, std::string("Restored from ") + FirstBackup +
                       ": 4 of 6 items put back, 0 already in place, 2 skipped.\r\n");
    EXPECT_EQ(
        err,
        std::string("Put back C:\\WINDOWS\\SYSTEM\\advert.dll\r\nPut back ") + HomeDll +
            "\r\nPut back C:\\Program Files\\Cydoor\\Cache\r\n"
            "Put back HKEY_LOCAL_MACHINE\\Software\\TimeSink\r\n"
            "Skipped C:\\WINDOWS\\SYSTEM\\tsad.dll: exists\r\n"
            "Skipped HKEY_CURRENT_USER\\Software\\Run, value \"Cydoor\": exists\r\n"
            "Not put back HKEY_LOCAL_MACHINE\\Software\\TimeSink, value \"Count\": exists\r\n");
    EXPECT_EQ(sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll")->Content, "new");
    EXPECT_EQ(
        sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Run")->FindValue("Cydoor")->Data,
        std::vector<std::uint8_t>({'o', 't', 'h', 'e', 'r', '.', 'e', 'x', 'e'}));
    EXPECT_EQ(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\TimeSink")
                  ->FindValue("Count")
                  ->Data,
              std::vector<std::uint8_t>({7, 0, 0, 0}));
    EXPECT_NE(sys.Files.Find(std::string(FirstBackup) + "\\items\\2\\tsad.dll"), nullptr)
        << "the saved copy stays in the backup";
    EXPECT_NE(sys.Files.Find("C:\\Program Files\\Cydoor\\Cache\\Sub\\ad1.gif"), nullptr);
    EXPECT_NE(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\TimeSink\\Ad\\Deep"),
              nullptr);
}

// A folder there again with half of what it held gets the rest back, folder
// by folder; what is there stays as it is and is named, its copy kept.
TEST_F(Planted, AFolderThereAgainGetsWhatItLacksAndKeepsWhatItHas) {
    const std::string cache = "C:\\Program Files\\Cydoor\\Cache";
    RemoveAll();
    sys.Files.AddFile(cache + "\\ad2.gif").Content = "mine";
    sys.Files.AddFolder(cache + "\\Sub");

    RestoreResult restored = RestoreBackup(sys, sys, sys, FirstBackup);

    EXPECT_EQ(restored.LeftWithin, Lines{cache + "\\ad2.gif: exists"});
    EXPECT_EQ(restored.Skipped, Lines{});
    EXPECT_NE(std::find(restored.PutBack.begin(), restored.PutBack.end(), cache),
              restored.PutBack.end());
    EXPECT_EQ(sys.Files.Find(cache + "\\ad2.gif")->Content, "mine");
    ASSERT_NE(sys.Files.Find(cache + "\\Sub\\ad1.gif"), nullptr);
    EXPECT_EQ(sys.Files.Find(cache + "\\Sub\\ad1.gif")->Content, "GIF1");
    EXPECT_NE(sys.Files.Find(cache + "\\Empty"), nullptr);
    EXPECT_EQ(sys.Files.Find(std::string(FirstBackup) + "\\items\\1\\Cache\\ad2.gif")->Content,
              "GIF2")
        << "the saved copy stays in the backup";

    // Once what is there is taken away, a second restore puts it back too.
    ASSERT_TRUE(sys.Files.DeleteFile(cache + "\\ad2.gif"));
    RestoreResult again = RestoreBackup(sys, sys, sys, FirstBackup);
    EXPECT_EQ(again.LeftWithin, Lines{});
    EXPECT_EQ(sys.Files.Find(cache + "\\ad2.gif")->Content, "GIF2");
}

// --only puts back the items named as the list names them, letter case
// aside, and nothing else; a name the backup does not hold changes nothing.
TEST_F(Planted, OnlyTheNamedItemsArePutBack) {
    const std::string value = "HKEY_CURRENT_USER\\Software\\Run, value \"Cydoor\"";
    struct Case {
        std::vector<std::string> Only;
        int Exit;
        Lines PutBack;
        std::string Err;
    } cases[] = {
        {{"C:\\WINDOWS\\SYSTEM\\advert.dll"},
         ExitNothingFound,
         {"C:\\WINDOWS\\SYSTEM\\advert.dll"},
         ""},
        {{value, "c:\\program files\\CYDOOR\\cache"},
         ExitNothingFound,
         {"C:\\Program Files\\Cydoor\\Cache", value},
         ""},
        {{"HKEY_LOCAL_MACHINE\\Software\\TimeSink"},
         ExitNothingFound,
         {"HKEY_LOCAL_MACHINE\\Software\\TimeSink"},
         ""},
        {{"C:\\WINDOWS\\SYSTEM\\advert.dll", "C:\\WINDOWS\\SYSTEM\\kernel32.dll"},
         ExitFailure,
         {},
         "The backup " + std::string(FirstBackup) +
             " holds no item C:\\WINDOWS\\SYSTEM\\kernel32.dll (--list-backups and its folder's "
             "manifest.txt name its items). Nothing was changed.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Only.back());
        sys = fakes::FakeSystem();
        state.ResetFindings();
        Plant();
        RemoveAll();
        const Lines removed = DriveC();
        const Lines keys = RegistryTree();
        std::vector<std::string> args{"--restore", FirstBackup};
        for (const std::string& item : c.Only)
            args.insert(args.end(), {"--only", item});

        EXPECT_EQ(Run(args), c.Exit) << err;

        RestoreResult nothingMore = RestoreBackup(sys, sys, sys, FirstBackup, c.Only);
        if (c.Exit == ExitFailure) {
            EXPECT_EQ(err, c.Err);
            EXPECT_EQ(DriveC(), removed);
            EXPECT_EQ(RegistryTree(), keys);
            continue;
        }
        std::string named;
        for (const std::string& item : c.PutBack)
            named += "Put back " + item + "\r\n";
        EXPECT_EQ(err, named);
        // What was not named is still in the backup, all of it.
        RestoreResult rest = RestoreBackup(sys, sys, sys, FirstBackup);
        EXPECT_EQ(rest.Items, 6);
        EXPECT_EQ(rest.InPlace, c.PutBack);
        EXPECT_EQ(rest.PutBack.size() + c.PutBack.size(), 6u);
        EXPECT_EQ(nothingMore.InPlace, c.PutBack);
    }
}

// A restore that must make the folder it puts a file back into.
TEST_F(Planted, RestoreMakesAFolderThatWentMeanwhile) {
    RemoveAll();
    ASSERT_TRUE(sys.Files.Remove("C:\\u"));
    RestoreResult restored = RestoreBackup(sys, sys, sys, FirstBackup);
    EXPECT_EQ(restored.Skipped, Lines{});
    ASSERT_NE(sys.Files.Find(HomeDll), nullptr);
    EXPECT_EQ(sys.Files.Find(HomeDll)->Content, "MZ home");
}

struct Backups : BackupFixture {
    // One removal of one file, at the given time.
    void RemoveOneFile(const std::string& path, LocalTime when) {
        sys.Now = when;
        state.ResetFindings();
        sys.Files.AddFile(path).Content = path;
        Add(FamilyAureate, KindFile, "", path);
        RemoveAll();
    }
};

// Rows may go in any display order, so a file can go into the backup before
// the folder that held it: putting things back in the reverse order gives
// back the folder with everything in it.
TEST_F(Backups, RestoreUndoesTheRemovalsInReverseOrder) {
    for (bool typeDescending : {false, true}) {
        sys = fakes::FakeSystem();
        report = fakes::RecordingReporter();
        state.ResetFindings();
        sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\cd_clint.dll").Content = "MZ";
        sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\ad.gif").Content = "GIF";
        Add(FamilyCydoor, KindFile, "", "C:\\WINDOWS\\Cydoor\\cd_clint.dll");
        Add(FamilyCydoor, KindFolder, "", "C:\\WINDOWS\\Cydoor");
        const Lines files = DriveC();
        RemoveAll(typeDescending);
        ASSERT_EQ(FileTree("C:\\WINDOWS\\Cydoor"), Lines{});

        RestoreResult restored = RestoreBackup(sys, sys, sys, state.LastRemoval.BackupFolder);

        EXPECT_EQ(restored.Skipped, Lines{}) << typeDescending;
        EXPECT_EQ(DriveC(), files) << typeDescending;
    }
}

// The scan spells keys and values in its own letter case; the backup keeps
// them as the registry stores them, so a restore writes back the same names.
TEST_F(Backups, KeepNamesAsTheRegistrySpellsThem) {
    auto& reg = sys.RegistryData;
    reg.SetString(RegRoot::LocalMachine, "SOFTWARE\\CyDoor\\Sub", "Version", "1");
    reg.SetInteger(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\SharedDLLs",
                   "C:\\WINDOWS\\System32\\AdImage.dll", 1);
    Add(FamilyCydoor, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\cydoor");
    Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "software\\microsoft\\shareddlls",
        "C:\\WINDOWS\\SYSTEM32\\ADIMAGE.DLL");
    const Lines planted = RegistryTree();
    RemoveAll();

    Lines saved;
    for (const RegFileKey& key : RegistryFile(state.LastRemoval.BackupFolder))
        for (const RegFileValue& value : key.Values)
            saved.push_back(key.Path + " " + value.Name);
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, (Lines{"HKEY_LOCAL_MACHINE\\SOFTWARE\\CyDoor\\Sub Version",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\SharedDLLs "
                            "C:\\WINDOWS\\System32\\AdImage.dll"}));

    RestoreBackup(sys, sys, sys, state.LastRemoval.BackupFolder);
    EXPECT_EQ(RegistryTree(), planted);
}

// The scan spells some file names its own way too ("amcdl" for "AMCDL"):
// the backup keeps the name as the drive has it, and so does a restore.
TEST_F(Backups, KeepFileNamesAsTheDriveSpellsThem) {
    sys.Files.AddFile("C:\\WINDOWS\\AMCDL\\queue\\ad0002.dat").Content = "ad";
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\TSAD.DLL").Content = "MZ";
    Add(FamilyAureate, KindFolder, "", "C:\\WINDOWS\\amcdl");
    Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
    const Lines planted = DriveC();
    RemoveAll();

    EXPECT_EQ(ManifestLines(FirstBackup),
              (Lines{"folder moved items\\1\\AMCDL C:\\WINDOWS\\AMCDL",
                     "file moved items\\2\\TSAD.DLL C:\\WINDOWS\\SYSTEM\\TSAD.DLL"}));
    RestoreBackup(sys, sys, sys, FirstBackup);
    EXPECT_EQ(DriveC(), planted);
}

// Where the system holds registry changes back, a value counts as put back
// only once they are written.
TEST_F(Backups, AValueThatCannotBeWrittenIsNotCountedAsPutBack) {
    sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Run", "Aureate", "adimage");
    sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Run", "Sound", "mixer");
    Add(FamilyAureate, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Run", "Aureate");
    RemoveAll();
    sys.OnCommitRegistryChanges = [this](const auto&) {
        // The write fails and the change is dropped.
        std::erase_if(sys.RegistryData.Find(RegRoot::LocalMachine, "Software\\Run")->Values,
                      [](const fakes::FakeValue& v) { return v.Name == "Aureate"; });
        return ChangeResult::Failed(SurvivalReason::Other, SystemError::Win32(1021));
    };

    RestoreResult result = RestoreBackup(sys, sys, sys, FirstBackup);

    EXPECT_TRUE(result.Readable);
    EXPECT_EQ(result.Restored(), 0);
    EXPECT_EQ(result.Items, 1);
    EXPECT_EQ(result.Skipped, Lines{"HKEY_LOCAL_MACHINE\\Software\\Run, value \"Aureate\": cannot "
                                    "be written (not removed: error 1021)"});
}

TEST_F(Backups, AreListedOldestFirstAndTheNewestIsRestoredByDefault) {
    RemoveOneFile("C:\\a\\amcis.dll", {2026, 12, 13, 19, 30, 5});
    RemoveOneFile("C:\\b\\amcis.dll", {2026, 12, 13, 19, 30, 5});
    sys.Now = {2026, 12, 14, 8, 0, 0};
    state.ResetFindings();
    for (const char* path : {"C:\\c\\amcis.dll", "C:\\c\\advert.dll"}) {
        sys.Files.AddFile(path).Content = path;
        Add(FamilyAureate, KindFile, "", path);
    }
    RemoveAll();
    // Neither a folder without a manifest nor a file is a backup.
    sys.Files.AddFolder("C:\\ProgramData\\Quorvex\\Backup\\2026-12-15 00.00.00");
    sys.Files.AddFile("C:\\ProgramData\\Quorvex\\Backup\\notes.txt");

    const std::string root = "C:\\ProgramData\\Quorvex\\Backup\\";
    EXPECT_EQ(Run({"--list-backups"}), ExitNothingFound);
    EXPECT_EQ(out, "2026-12-13 19.30.05  1 item  " + root + "2026-12-13 19.30.05\r\n" +
                       "    C:\\a\\amcis.dll\r\n" + "2026-12-13 19.30.05 (2)  1 item  " + root +
                       "2026-12-13 19.30.05 (2)\r\n" + "    C:\\b\\amcis.dll\r\n" +
                       "2026-12-14 08.00.00  2 items  " + root + "2026-12-14 08.00.00\r\n" +
                       "    C:\\c\\amcis.dll\r\n    C:\\c\\advert.dll\r\n");
    EXPECT_EQ(err, "");

    EXPECT_EQ(Run({"--restore"}), ExitNothingFound);
    EXPECT_EQ(out, "Restored from " + root +
                       "2026-12-14 08.00.00: 2 of 2 items put back, 0 already in place, 0 "
                       "skipped.\r\n");
    EXPECT_EQ(err, "Put back C:\\c\\advert.dll\r\nPut back C:\\c\\amcis.dll\r\n");
    EXPECT_NE(sys.Files.Find("C:\\c\\amcis.dll"), nullptr);
    EXPECT_NE(sys.Files.Find("C:\\c\\advert.dll"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\a\\amcis.dll"), nullptr);
    EXPECT_EQ(sys.Files.Find("C:\\b\\amcis.dll"), nullptr);

    EXPECT_EQ(Run({"--restore", root + "2026-12-13 19.30.05 (2)"}), ExitNothingFound);
    EXPECT_EQ(sys.Files.Find("C:\\b\\amcis.dll")->Content, "C:\\b\\amcis.dll");
    EXPECT_EQ(sys.Files.Find("C:\\a\\amcis.dll"), nullptr);
}

// Any root name but the four would be taken for the classes root.
TEST_F(Backups, AKeyUnderAnUnknownRootIsSkippedNotWrittenElsewhere) {
    RemoveOneFile("C:\\a\\amcis.dll", {2026, 12, 13, 19, 30, 5});
    const std::string folder = FirstBackup;
    sys.Files.Find(folder + "\\registry.reg")->Content =
        EncodeRegFile("Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_CONFIG\\Software\\Cydoor]\r\n\"a\"=\"b\"\r\n\r\n"
                      "[hkey_current_user\\Software\\Cydoor]\r\n\"a\"=\"b\"\r\n\r\n");
    sys.Files.Find(folder + "\\manifest.txt")->Content +=
        "key\texported\tregistry.reg\tHKEY_CURRENT_CONFIG\\Software\\Cydoor\t\r\n"
        "key\texported\tregistry.reg\thkey_current_user\\Software\\Cydoor\t\r\n";

    EXPECT_EQ(Run({"--restore"}), ExitRestartNeeded);

    EXPECT_EQ(err, "Put back C:\\a\\amcis.dll\r\nPut back hkey_current_user\\Software\\Cydoor\r\n"
                   "Skipped HKEY_CURRENT_CONFIG\\Software\\Cydoor: unknown root key\r\n");
    EXPECT_EQ(sys.RegistryData.Find(RegRoot::ClassesRoot, "Software"), nullptr);
    EXPECT_NE(sys.RegistryData.Find(RegRoot::CurrentUser, "Software\\Cydoor"), nullptr);
    EXPECT_NE(sys.Files.Find("C:\\a\\amcis.dll"), nullptr);
}

// The same on the way in: a finding under a root of no known name is neither
// saved nor removed, not even where the classes root has that key.
TEST_F(Backups, AFindingUnderAnUnknownRootIsNotTakenForTheClassesRoot) {
    sys.RegistryData.SetString(RegRoot::ClassesRoot, "Software\\Cydoor", "a", "b");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_CONFIG", "Software\\Cydoor");
    const Lines planted = RegistryTree();

    RemoveAll();

    EXPECT_EQ(RegistryTree(), planted);
    ASSERT_EQ(state.LastRemoval.Outcomes.size(), 1u);
    EXPECT_EQ(state.LastRemoval.Outcomes[0].Fate, RemovalFate::Survived);
    // Neither saved nor looked for under another root: "not removed".
    EXPECT_EQ(state.LastRemoval.Outcomes[0].Reason, SurvivalReason::Other);
    EXPECT_FALSE(state.LastRemoval.Outcomes[0].Saved);
}

TEST(BackupCommandLine, RestoreTakesAnOptionalFolderAndNeitherGoesWithAScan) {
    struct Case {
        std::vector<std::string> Args;
        bool Ok;
        RunAction Action;
        std::string Folder;
    } cases[] = {
        {{"--restore"}, true, RunAction::Restore, ""},
        {{"--restore", "C:\\B\\2026-12-13 19.30.05"},
         true,
         RunAction::Restore,
         "C:\\B\\2026-12-13 19.30.05"},
        {{"--list-backups"}, true, RunAction::ListBackups, ""},
        {{"--restore", "--clean"}, false, {}, ""},
        {{"--clean", "--restore"}, false, {}, ""},
        {{"--list-backups", "--report", "C:\\r.txt"}, false, {}, ""},
    };
    for (const Case& c : cases) {
        ParsedCommandLine parsed = ParseCommandLine(c.Args);
        ASSERT_EQ(parsed.Line.has_value(), c.Ok) << ::testing::PrintToString(c.Args);
        if (!c.Ok)
            continue;
        EXPECT_FALSE(parsed.Line->Window);
        EXPECT_EQ(parsed.Line->Action, c.Action);
        EXPECT_EQ(parsed.Line->RestoreFolder, c.Folder);
    }
}

TEST_F(Backups, CommandLineWithoutABackupToUse) {
    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Out, Err;
    } cases[] = {
        {{"--list-backups"},
         ExitNothingFound,
         "No backups in C:\\ProgramData\\Quorvex\\Backup\r\n",
         ""},
        {{"--restore"},
         ExitFailure,
         "",
         "There is no backup in C:\\ProgramData\\Quorvex\\Backup\r\n"},
        {{"--restore", "C:\\WINDOWS"}, ExitFailure, "", "No backup can be read in C:\\WINDOWS\r\n"},
        {{"--restore", "C:\\Nowhere"}, ExitFailure, "", "No backup can be read in C:\\Nowhere\r\n"},
    };
    sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.Args), c.Exit) << c.Args.back();
        EXPECT_EQ(out, c.Out) << c.Args.back();
        EXPECT_EQ(err, c.Err) << c.Args.back();
    }
}

// A removal stopped while appending an item's record leaves that record cut
// short at the end of its file: wherever the cut falls, reading leaves the
// record out, notes it, and keeps every whole record before it.
TEST(BackupRecords, ARecordCutShortAtTheEndIsLeftOutWithANote) {
    const std::vector<BackupEntry> entries{
        {"file", "moved", "items\\1\\tsad.dll", "C:\\a\\tsad.dll", "", {}},
        {"value", "exported", "registry.reg", "HKEY_CURRENT_USER\\Software\\Run", "Cydoor", {}}};
    const std::string manifest = FormatManifest("quorvex.exe --restore", entries);
    const std::string lastLine = ManifestLine(entries.back());
    const std::vector<RegFileKey> keys{
        {"HKEY_LOCAL_MACHINE\\Software\\TimeSink", {{"Count", RegValue{4, {42, 0, 0, 0}}}}},
        {"HKEY_CURRENT_USER\\Software\\Run", {{"Cydoor", RegValue{4, {7, 0, 0, 0}}}}}};
    const std::string regFile = EncodeRegFile(FormatRegFile(keys));
    const std::size_t lastKey = EncodeRegFileKeys(FormatRegFileKeys({keys.back()})).size();

    for (std::size_t cut = manifest.size() - lastLine.size(); cut <= manifest.size(); ++cut) {
        const std::string text = manifest.substr(0, cut);
        const bool whole = cut == manifest.size();
        auto read = ParseManifest(text);
        ASSERT_TRUE(read) << cut;
        EXPECT_EQ(read->size(), whole ? 2u : 1u) << cut;
        EXPECT_EQ(read->front().Origin, "C:\\a\\tsad.dll") << cut;
        const bool noted =
            TornRecordNote(text, regFile).starts_with("manifest.txt ends in a record cut short");
        EXPECT_EQ(noted, !whole && cut != manifest.size() - lastLine.size()) << cut;
    }
    for (std::size_t cut = regFile.size() - lastKey; cut <= regFile.size(); ++cut) {
        const std::string bytes = regFile.substr(0, cut);
        const bool whole = cut == regFile.size();
        auto text = DecodeRegFile(bytes);
        auto read = text ? ParseRegFile(*text) : std::nullopt;
        ASSERT_TRUE(read) << cut;
        EXPECT_EQ(*read, whole ? keys : std::vector<RegFileKey>{keys.front()}) << cut;
        const bool noted =
            TornRecordNote(manifest, bytes).starts_with("registry.reg ends in a record cut short");
        EXPECT_EQ(noted, !whole && cut != regFile.size() - lastKey) << cut;
    }
}

TEST(BackupSizes, AreShownAsWindowsShowsThemWithThreeFiguresCutNotRounded) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bytes"},         {1, "1 byte"},
        {1023, "1023 bytes"},   {1024, "1.00 KB"},
        {1535, "1.49 KB"},      {10 * 1024 + 1023, "10.9 KB"},
        {999 * 1024, "999 KB"}, {1000 * 1024, "0.97 MB"},
        {5u << 20, "5.00 MB"},  {1536u << 20, "1.50 GB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(SizeText(bytes), text) << bytes;
}

// A backup whose manifest or registry file is damaged or gone stays listed
// with the reason and what to do, and is put back not at all, with that
// reason; mended, it goes back.
TEST_F(Backups, ABackupWithADamagedFileIsListedWithItsReasonAndNotRestoredAtAll) {
    RemoveOneFile("C:\\a\\amcis.dll", {2026, 12, 13, 19, 30, 5});
    const std::string folder = FirstBackup;
    struct Case {
        const char* File;
        std::optional<std::string> Content; // nullopt: the file removed
        std::string Reason;
    } cases[] = {
        {"registry.reg", "garbage", "its registry.reg cannot be read"},
        {"registry.reg", std::nullopt, "its registry.reg is missing"},
        {"manifest.txt", "garbage", "its manifest.txt cannot be read: no line names its columns"},
        {"manifest.txt", std::nullopt, "its manifest.txt is missing"},
        // The heading's three lines, the columns, then the item's line cut
        // to three fields.
        {"manifest.txt", std::string(), "its manifest.txt cannot be read: line 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        fakes::FakeNode* file = sys.Files.Find(folder + "\\" + c.File);
        const std::string good = file->Content;
        if (!c.Content)
            ASSERT_TRUE(sys.Files.DeleteFile(folder + "\\" + c.File));
        else if (c.Content->empty())
            file->Content = good.substr(0, good.rfind("C:\\a\\")) + "\r\n";
        else
            file->Content = *c.Content;

        EXPECT_EQ(Run({"--list-backups"}), ExitNothingFound);
        EXPECT_EQ(out, "2026-12-13 19.30.05  cannot be read: " + c.Reason + "  " + folder +
                           "\r\n    " + std::string(UnreadableBackupRemedy()) + "\r\n");
        EXPECT_EQ(Run({"--restore", folder}), ExitFailure);
        EXPECT_EQ(err, "The backup " + folder + " cannot be read: " + c.Reason +
                           ". Nothing was changed.\r\n" + std::string(UnreadableBackupRemedy()) +
                           "\r\n");
        EXPECT_EQ(sys.Files.Find("C:\\a\\amcis.dll"), nullptr);
        (c.Content ? *file : sys.Files.AddFile(folder + "\\" + c.File)).Content = good;
    }
    EXPECT_EQ(Run({"--restore", folder}), ExitNothingFound);
    EXPECT_NE(sys.Files.Find("C:\\a\\amcis.dll"), nullptr);
}

} // namespace
} // namespace quorvex
