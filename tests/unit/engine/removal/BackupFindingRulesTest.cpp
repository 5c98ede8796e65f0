// A clean lists each item it saves with the family and the rule of the
// finding it was, the JSON names the same rule for each finding, and the
// backup puts back what it took.
#include "unit/engine/removal/BackupFixture.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace quorvex {
namespace {

const std::string SharedDlls = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// One trace of each kind of rule the built-in catalogue has, and the item
// its finding leaves in the backup.
struct Trace {
    std::function<void(fakes::FakeSystem&)> Plant;
    std::string Item; // its kind and name, as the backups list it
    std::string Family;
    std::string Rule;
};

const std::vector<Trace>& Traces() {
    static const std::vector<Trace> traces{
        // A process of no known file's name: its file goes for the process.
        {[](fakes::FakeSystem& s) {
             s.AddProcess("C:\\Program Files\\NP\\npcomet.dll");
             s.Files.AddFile("C:\\Program Files\\NP\\npcomet.dll").Content = "MZ npcomet";
         },
         "file C:\\Program Files\\NP\\npcomet.dll", "CometCursor", "p.cometcursor.npcomet-dll"},
        {[](fakes::FakeSystem& s) {
             s.RegistryData.Create(RegRoot::LocalMachine, "Software\\Cydoor");
         },
         "key HKEY_LOCAL_MACHINE\\Software\\Cydoor", "Cydoor", "r.cydoor.machine"},
        {[](fakes::FakeSystem& s) {
             s.RegistryData.SetString(RegRoot::LocalMachine,
                                      "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                      "TimeSink Ad Client", "tsadbot.exe");
         },
         "value HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run, value "
         "\"TimeSink Ad Client\"",
         "TimeSink", "r.timesink.run"},
        {[](fakes::FakeSystem& s) {
             s.RegistryData.SetString(RegRoot::LocalMachine, "Software\\TimeSink, Inc.", "Id", "7");
         },
         "key HKEY_LOCAL_MACHINE\\Software\\TimeSink, Inc.", "TimeSink", "r.timesink.machine"},
        {[](fakes::FakeSystem& s) {
             s.RegistryData.SetString(RegRoot::ClassesRoot, "Netscape starting\\Curver", "",
                                      "Stub.NetscapeStart.1");
         },
         "key HKEY_CLASSES_ROOT\\Netscape starting\\Curver", "Aureate",
         "r.aureate.netscape-curver"},
        {[](fakes::FakeSystem& s) {
             s.RegistryData.SetString(RegRoot::LocalMachine,
                                      "Software\\Classes\\CLSID\\{E1}\\InprocServer32", "",
                                      "C:\\WINDOWS\\SYSTEM\\AMCIS.DLL");
         },
         "key HKEY_LOCAL_MACHINE\\software\\classes\\Clsid\\{E1}", "Aureate",
         "s.aureate.amcis-dll"},
        {[](fakes::FakeSystem& s) {
             s.RegistryData.SetInteger(RegRoot::LocalMachine, SharedDlls,
                                       "C:\\WINDOWS\\SYSTEM\\advert.dll", 1);
         },
         "value HKEY_LOCAL_MACHINE\\" + SharedDlls + ", value \"C:\\WINDOWS\\SYSTEM\\advert.dll\"",
         "TimeSink", "d.timesink.advert-dll"},
        {[](fakes::FakeSystem& s) { s.Files.AddFolder("C:\\WINDOWS\\amc"); },
         "folder C:\\WINDOWS\\amc", "Aureate", "w.aureate.amc"},
        {[](fakes::FakeSystem& s) {
             s.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll").Content = "MZ tsad";
         },
         "file C:\\WINDOWS\\SYSTEM\\tsad.dll", "TimeSink", "f.timesink.tsad-dll"},
        {[](fakes::FakeSystem& s) { s.Files.AddFile("C:\\Temp\\Comet\\ad.gif").Content = "GIF"; },
         "folder C:\\Temp\\Comet", "CometCursor", "c.cometcursor.comet"},
    };
    return traces;
}

struct FindingRules : BackupFixture {
    FindingRules() {
        sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
        for (const Trace& trace : Traces())
            trace.Plant(sys);
    }
};

TEST_F(FindingRules, EachItemSavedIsListedWithItsFindingsFamilyAndRule) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    ASSERT_EQ(Run({"--clean", "--json", "C:\\ProgramData\\clean.json"}), ExitFound) << err;

    Lines expected;
    for (const Trace& trace : Traces())
        expected.push_back(trace.Item + " | " + trace.Family + " | " + trace.Rule);
    std::sort(expected.begin(), expected.end());
    Lines listed;
    for (const BackupEntry& entry : Manifest(FirstBackup))
        listed.push_back(entry.Kind + " " + BackupItemName(entry) + " | " + entry.Family + " | " +
                         entry.Rule);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    // Appended item by item, as a backup written whole would hold them.
    EXPECT_EQ(
        sys.Files.Find(std::string(FirstBackup) + "\\manifest.txt")->Content,
        FormatManifest(QuorvexRemovalTexts().RestoreCommand(FirstBackup), Manifest(FirstBackup)));

    // The JSON names the same family and rule for each finding.
    const auto doc =
        nlohmann::json::parse(sys.ReadBinaryFile("C:\\ProgramData\\clean.json").value());
    Lines told;
    for (const auto& finding : doc["findings"])
        told.push_back(finding["family"].get<std::string>() + " | " +
                       finding["rule"].get<std::string>());
    std::sort(told.begin(), told.end());
    Lines rules;
    for (const Trace& trace : Traces())
        rules.push_back(trace.Family + " | " + trace.Rule);
    std::sort(rules.begin(), rules.end());
    EXPECT_EQ(told, rules);

    EXPECT_EQ(Run({"--restore"}), ExitNothingFound) << err;
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

// A file in use is copied into the backup, and listed as its finding's too.
TEST_F(FindingRules, AFileCopiedForADeletionAtRestartIsListedWithItsRule) {
    sys.Files.Find("C:\\WINDOWS\\SYSTEM\\tsad.dll")->Locked = true;
    ASSERT_EQ(Run({"--clean"}), ExitRestartNeeded) << err;
    const std::vector<BackupEntry> entries = Manifest(FirstBackup);
    const auto copied = std::find_if(entries.begin(), entries.end(),
                                     [](const BackupEntry& e) { return e.How == "copied"; });
    ASSERT_NE(copied, entries.end());
    EXPECT_EQ(copied->Origin, "C:\\WINDOWS\\SYSTEM\\tsad.dll");
    EXPECT_EQ(copied->Family, "TimeSink");
    EXPECT_EQ(copied->Rule, "f.timesink.tsad-dll");
}

} // namespace
} // namespace quorvex
