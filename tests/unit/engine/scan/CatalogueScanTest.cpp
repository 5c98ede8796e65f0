// A family the engine was never built for, given as a catalogue: each stage
// finds its traces, logs them with the catalogue's texts and records them
// in the catalogue's family, each with the id of the rule that found it.
#include "engine/rules/Catalogue.h"
#include "engine/rules/CombinedCatalogue.h"
#include "engine/scan/BootDrive.h"
#include "engine/scan/ScanMemory.h"
#include "engine/scan/ScanRegistry.h"
#include "fakes/FakeSystem.h"
#include "fakes/RecordingReporter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace quorvex {
namespace {

// Ids such as c.agent come back in the findings. Letter case differs between several of these rows
// and what the tests put on the system, which shows whether a logged name comes from the rule or
// from the disk. The text {C11C} of c.start is also the class that c.module is tested with.
const char* const MadeUpRules = R"(catalogue name="Site rules" version=3
family clicky name=Clicky
process c.agent family=clicky name=clickyagent.exe
key c.vendor family=clicky root=HKLM path="Software\Clicky Media"
value c.run family=clicky root=HKCU path="Software\Microsoft\Windows\CurrentVersion\Run" name="Clicky Agent" steps=if-opened
default-text c.start family=clicky root=HKCR path="Clicky\CLSID" text={C11C} line="Clicky:start class"
class-module c.module family=clicky name=CLICKYHOOK.DLL says=clickyhook.dll
shared-dll c.counter family=clicky name=clickyhook.dll
windows-folder c.winfolder family=clicky name=clickycache label="Clicky cache at "
file c.file family=clicky name=clickyhook.dll label="Clicky file:"
cache-folder c.cache family=clicky name=CLICKYADS label="Clicky cache folder detected:"
)";

// Members are initialised in the order they are declared, and later ones build on earlier ones:
// rules on catalogue, ctx on those above it. Moving ctx up would hand it members that are not yet
// constructed.
struct CatalogueScan : ::testing::Test {
    // EXPECT rather than ASSERT, because a fatal assertion returns void and this lambda must
    // return the catalogue; an error in the rules still fails the test.
    Catalogue catalogue = [] {
        CatalogueReading reading = ReadCatalogue(MadeUpRules, "site.rules");
        EXPECT_EQ(reading.Errors, std::vector<std::string>{});
        return std::move(reading.Read);
    }();
    ScanRules rules{catalogue};
    fakes::FakeSystem sys;
    ProgramState state;
    fakes::RecordingReporter report;
    ScanContext ctx{state, sys, sys, sys, sys, report, rules};

    CatalogueScan() {
        state.ResetFindings();
        state.SystemDir = sys.SystemDir;
        state.WindowsDir = sys.WindowsDir;
    }
    std::vector<std::string> Hits() const {
        std::vector<std::string> out;
        // Drops red empty lines and the memory stage's "WARNING:" totals. The search is
        // case-sensitive, so the registry line "Warning : clickyhook.dll is registered" stays in.
        for (const std::string& line : fakes::StyledLines(report))
            if (line.rfind("<3>", 0) == 0 && line.size() > 3 &&
                line.find("WARNING") == std::string::npos)
                out.push_back(line.substr(3));
        return out;
    }
    std::vector<std::string> Findings() const {
        std::vector<std::string> out;
        // The findings start at index 1, so the last one is at FindingCount itself.
        for (int i = 1; i <= state.FindingCount; ++i) {
            const Finding& f = state.Findings[static_cast<std::size_t>(i)];
            // Empty fields keep their bars: a process has neither root key nor value name, so two
            // bars stand together after its kind and one closes the line. In these tests kind 0 is
            // a file, 1 a registry item, 2 a process and 3 a folder.
            out.push_back(f.Family + "|" + f.Rule + "|" + std::to_string(f.Kind) + "|" + f.RootKey +
                          "|" + f.ItemPath + "|" + f.ValueName);
        }
        return out;
    }
};

TEST_F(CatalogueScan, TheMemoryStageEndsAndRecordsTheFamilysProcess) {
    sys.AddProcess("C:\\Program Files\\Clicky\\ClickyAgent.exe");
    sys.AddProcess("C:\\WINDOWS\\tsadbot.exe"); // a built-in rule, not in this catalogue
    ScanMemory(ctx);
    EXPECT_EQ(Hits(), std::vector<std::string>{"C:\\Program Files\\Clicky\\ClickyAgent.exe"});
    EXPECT_EQ(Findings(), std::vector<std::string>{
                              "Clicky|c.agent|2||C:\\Program Files\\Clicky\\ClickyAgent.exe|"});
}

TEST_F(CatalogueScan, TheRegistryStageAppliesEachKindOfTheCatalogue) {
    fakes::FakeRegistryData& reg = sys.RegistryData;
    reg.Create(RegRoot::LocalMachine, "SOFTWARE\\Clicky Media");
    reg.SetString(RegRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                  "Clicky Agent", "clickyagent.exe");
    reg.SetString(RegRoot::ClassesRoot, "Clicky\\CLSID", "", "{C11C}");
    // c.module names a file without a folder, so it has to match on the end of this path, and
    // without regard to case.
    reg.SetString(RegRoot::LocalMachine, "SOFTWARE\\Classes\\CLSID\\{C11C}\\InprocServer32", "",
                  sys.SystemDir + "\\ClickyHook.dll");
    // Here the DLL's path is the name of the value, not its data, which is why the finding of
    // c.counter carries it as value name.
    reg.SetInteger(RegRoot::LocalMachine,
                   "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                   "C:\\WINDOWS\\SYSTEM\\clickyhook.dll", 1);
    ScanRegistry(ctx);
    // Hits follow the order of the rules. c.start logs its own line as it stands; c.module logs
    // its says text, not the spelling of its name or of the registered path.
    EXPECT_EQ(Hits(), (std::vector<std::string>{
                          "Clicky:HKLM\\Software\\Clicky Media",
                          "Clicky:HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Clicky "
                          "Agent",
                          "Clicky:start class",
                          "Clicky:{C11C} refers clickyhook.dll",
                          "Warning : clickyhook.dll is registered",
                      }));
    // The finding of c.module names the class key, not the InprocServer32 key below it that holds
    // the module's path.
    EXPECT_EQ(
        Findings(),
        (std::vector<std::string>{
            "Clicky|c.vendor|1|HKEY_LOCAL_MACHINE|Software\\Clicky Media|",
            "Clicky|c.run|1|HKEY_CURRENT_USER|Software\\Microsoft\\Windows\\CurrentVersion\\Run|"
            "Clicky Agent",
            "Clicky|c.start|1|HKEY_CLASSES_ROOT|Clicky\\CLSID|",
            "Clicky|c.module|1|HKEY_LOCAL_MACHINE|software\\classes\\Clsid\\{C11C}|",
            "Clicky|c.counter|1|HKEY_LOCAL_MACHINE|Software\\Microsoft\\windows\\currentversion\\"
            "shareddlls|C:\\WINDOWS\\SYSTEM\\clickyhook.dll",
        }));
}

TEST_F(CatalogueScan, TheBootDriveStageFindsTheFamilysFilesAndFolders) {
    sys.Files.AddFolder("C:\\WINDOWS\\ClickyCache");
    sys.Files.AddFile("C:\\Program Files\\Clicky\\CLICKYHOOK.DLL");
    sys.Files.AddFolder("C:\\Documents and Settings\\Ann\\ClickyAds");
    sys.Files.AddFile("C:\\WINDOWS\\tsad.dll"); // a built-in rule, not in this catalogue
    ScanBootDrive(ctx);
    // The Windows folder is shown in the rule's spelling, clickycache, although it is ClickyCache
    // on disk; the cache folder and the file are shown as the disk spells them. A change that
    // swaps one for the other fails here.
    EXPECT_EQ(Hits(), (std::vector<std::string>{
                          "Clicky cache at C:\\WINDOWS\\clickycache",
                          "Clicky cache folder detected:C:\\Documents and Settings\\Ann\\ClickyAds",
                          "Clicky file:C:\\Program Files\\Clicky\\CLICKYHOOK.DLL",
                      }));
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "Clicky|c.winfolder|3||C:\\WINDOWS\\clickycache|",
                              "Clicky|c.cache|3||C:\\Documents and Settings\\Ann\\ClickyAds|",
                              "Clicky|c.file|0||C:\\Program Files\\Clicky\\CLICKYHOOK.DLL|",
                          }));
}

// Added to the built-in rules, the catalogue's family is found beside the
// four, the log's header names the catalogue and the totals count it.
TEST(CombinedCatalogueScan, FindsTheAddedFamilyBesideTheBuiltInOnesAndNamesTheCatalogue) {
    CombinedCatalogue combined;
    ASSERT_EQ(combined.Add(MadeUpRules, "site.rules"), std::vector<std::string>{});
    const ScanRules rules(combined);
    fakes::FakeSystem sys;
    ProgramState state;
    state.ResetFindings();
    fakes::RecordingReporter report;
    ScanContext ctx{state, sys, sys, sys, sys, report, rules};
    sys.AddProcess("C:\\Program Files\\Clicky\\clickyagent.exe");
    sys.AddProcess("C:\\WINDOWS\\tsadbot.exe");
    ScanMemory(ctx);
    const std::vector<std::string> lines = fakes::StyledLines(report);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "<0>@10");
    EXPECT_EQ(lines[2], "<0>Rules added: Site rules version 3");
    EXPECT_EQ(lines[3], "<0>");
    EXPECT_EQ(lines[4], "<2>Scanning Memory");
    // Searched for instead of indexed, as their place depends on how many processes and families
    // are logged before them.
    for (const char* line : {"<0>Conducent/TimeSink modules found:1", "<0>Clicky modules found:1",
                             "<3>C:\\Program Files\\Clicky\\clickyagent.exe"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    ASSERT_EQ(state.FindingCount, 2);
    // Findings follow the order in which the processes were added, not that of the rules, so the
    // added family comes first.
    EXPECT_EQ(state.Findings[1].Family, "Clicky");
    EXPECT_EQ(state.Findings[2].Family, "TimeSink");
}

} // namespace
} // namespace quorvex
