// Every rule of the registry stage, one case each: what is planted, the line
// and the finding it must give, and the progress steps of the whole stage
// with only that planted (42 with nothing found).
#include "unit/engine/scan/ScanRegistryFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace quorvex {
namespace {

using testing::RegistryFixture;
using Lines = std::vector<std::string>;
using Plant = std::function<void(fakes::FakeRegistryData&)>;

// Short names keep the rows of the rule table readable. CR and LM are planted separately: class
// keys appear under CR and also under LM's SOFTWARE\Classes, and each expected finding names the
// root its rule reports, so swapping the two in a row changes what that row tests.
constexpr RegRoot LM = RegRoot::LocalMachine;
constexpr RegRoot CU = RegRoot::CurrentUser;
constexpr RegRoot CR = RegRoot::ClassesRoot;
constexpr RegRoot US = RegRoot::Users;

// The returned closure holds copies of root and path, because it runs long after this call has
// ended: the table is built first and each registry later. A reference to the path would dangle by
// then. The key is planted without values, which is enough for rules that look for a key alone.
Plant Key(RegRoot root, std::string path) {
    return [=](fakes::FakeRegistryData& r) { r.Create(root, path); };
}
// An empty name plants the key's default value. The Curver and Netscape start class rules read
// that one, so the same text under a named value is among the near misses.
Plant Text(RegRoot root, std::string path, std::string name, std::string text) {
    return [=](fakes::FakeRegistryData& r) { r.SetString(root, path, name, text); };
}
// Plants data that is not text. T1 must still hit with it, since the value's name is enough there,
// while the rules that compare a default value with a text must stay silent.
Plant Bytes(RegRoot root, std::string path, std::string name) {
    return [=](fakes::FakeRegistryData& r) { r.SetBinary(root, path, name, {1, 2, 3}); };
}
// The number planted is 1 throughout; the rows that use this helper expect a hit from the value's
// name.
Plant Number(RegRoot root, std::string path, std::string name) {
    return [=](fakes::FakeRegistryData& r) { r.SetInteger(root, path, name, 1); };
}
// Plants the module path as the default value of the class's InprocServer32 key. The expected
// finding names the class key above it, not InprocServer32 itself.
Plant Server(std::string clsid, std::string path) {
    return Text(LM, "SOFTWARE\\Classes\\CLSID\\" + clsid + "\\InprocServer32", "", path);
}
// The module path is the name of the value, and the integer is its data. A rule therefore has to
// match the whole path as a name, which is why a bare file name or another folder finds nothing.
Plant SharedDll(std::string name) {
    return Number(LM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", name);
}

// One row of the table. The fields are filled by position, so a new field belongs at the end or
// every row and every helper below has to change with it.
struct HitCase {
    // Serves as the trace label when a row fails. For rows made by Sweep it also supplies the
    // number from which the class identifier is built.
    std::string Rule;
    Plant Setup;
    // The text without its style tag, because Hits() cuts the leading "<3>" before the comparison.
    std::string Line;
    std::string Finding; // "Family|RootKey|ItemPath|ValueName", empty for none
    // Counts the steps of the whole stage, not those of the rule. A row has 43 when what it plants
    // makes one further key available to the stage: C4 needs the default user's Run key, and that
    // key costs a step even if the Cydoor value is not in it.
    int Steps;
};

// For rules whose line and finding differ just in key and identifier. With key "Interface" and id
// "{X}" the line is "Aureate:HKCR\Interface\{X}" and the finding
// "Aureate|HKEY_Classes_root|Interface\{X}|", where nothing after the last bar means no value
// name. The comparison is exact, so the mixed case of the root is part of the expectation; the K
// rows expect HKEY_CLASSES_ROOT instead.
HitCase Registration(std::string rule, std::string key, std::string id) {
    return {rule, Key(CR, key + "\\" + id), "Aureate:HKCR\\" + key + "\\" + id,
            "Aureate|HKEY_Classes_root|" + key + "\\" + id + "|", 42};
}

// For rules that look at the module a class is served from. Each row gets a class of its own, so
// that the rows do not overwrite each other when they are all planted in one registry. The
// identifiers rise with the rule number, which keeps the expected order the same whether classes
// are taken by name or in the order of planting. Pass recorded as false for a rule that writes its
// line but adds no finding, as S9 does.
HitCase Sweep(std::string rule, std::string server, std::string ending, bool recorded = true) {
    // The identifier takes 38 characters, braces included, and the terminating null makes 39. A
    // longer format needs a larger buffer, since snprintf would cut the text without any sign.
    char clsid[40];
    // Drops the first letter and reads the rest as a number: "S13" gives 13 and so
    // {5A5A0013-0000-0000-0000-000000000000}. The rule name must be one letter followed by digits,
    // otherwise stoi throws and the table cannot be built.
    std::snprintf(clsid, sizeof clsid, "{5A5A%04d-0000-0000-0000-000000000000}",
                  std::stoi(rule.substr(1)));
    // The ending is passed in whole, with its leading space, because the file name in the line is
    // spelt by the rule and not taken from the planted path: S1 plants a lower-case path, S2 an
    // upper-case one, and both lines are in lower case.
    return {rule, Server(clsid, server), "Aureate:" + std::string(clsid) + ending,
            recorded
                ? "Aureate|HKEY_LOCAL_MACHINE|software\\classes\\Clsid\\" + std::string(clsid) + "|"
                : "",
            42};
}

// For the shared-DLL rules. The finding's value name is the upper-case system directory plus the
// rule's own spelling of the file, whatever was planted: D1 plants "c:\windows\system\ADIMAGE.DLL"
// and expects "C:\WINDOWS\SYSTEM\Adimage.dll". The line does not name the family, so just the
// finding shows it. "Warning :" differs in case from the closing "WARNING:", which is why Hits()
// keeps these lines while dropping the count.
HitCase Shared(std::string rule, std::string planted, std::string file, std::string family) {
    return {rule, SharedDll(planted), "Warning : " + file + " is registered",
            family +
                "|HKEY_LOCAL_MACHINE|Software\\Microsoft\\windows\\currentversion\\shareddlls|"
                "C:\\WINDOWS\\SYSTEM\\" +
                file,
            42};
}

// In the order the stage runs its rules.
std::vector<HitCase> AllRules() {
    // Begins with a backslash so that it can be appended directly to ".DEFAULT".
    const std::string run = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    // Ends with a space on purpose: "Shutdown" or "Startup" completes the last key name, giving
    // "Automation Shutdown". The same text serves for planting and for the expected finding.
    const std::string netscape = ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation ";
    // Used both to plant the key and as the expected item path, hence the lower case the finding
    // is expected to have.
    const std::string bho =
        "Software\\Microsoft\\windows\\currentversion\\explorer\\browser helper "
        "objects\\{EBBFE27C-BDF0-11D2-BBE5-00609419F467}";
    // The order of the rows matters, because the test that plants them all compares lines and
    // findings as ordered lists. In many rows the planted spelling differs in case from the
    // expected one, as in K4, where the identifier is planted in lower case and expected in upper
    // case: keys match without regard to case, and the report keeps the rule's spelling. The steps
    // were settled for each row planted alone, so they cannot be added up across rows that share a
    // key.
    return {
        {"C1", Key(LM, "SOFTWARE\\Cydoor"), "Cydoor:HKLM\\Software\\Cydoor",
         "Cydoor|HKEY_LOCAL_MACHINE|Software\\Cydoor|", 42},
        {"C2", Key(US, ".DEFAULT\\Software\\Cydoor"), "Cydoor:HKU\\.default\\software\\Cydoor",
         "Cydoor|HKEY_USERS|.default\\software\\Cydoor|", 42},
        {"C3", Key(US, ".DEFAULT\\Software\\Cydoor Services"),
         "Cydoor:HKU\\.default\\software\\Cydoor Services",
         "Cydoor|HKEY_USERS|.default\\software\\Cydoor Services|", 42},
        {"C4", Text(US, ".DEFAULT" + run, "Cydoor", "C:\\WINDOWS\\cd_load.exe"),
         "Cydoor:HKU\\.default\\software\\Microsoft\\Windows\\CurrentVersion\\Run\\Cydoor",
         "Cydoor|HKEY_USERS|.default\\software\\Microsoft\\Windows\\CurrentVersion\\Run|Cydoor",
         43},
        {"K1", Key(CR, "CometCursor.CometCursor"), "CometCursor:HKCR\\CometCursor.cometcursor",
         "CometCursor|HKEY_CLASSES_ROOT|CometCursor.cometcursor|", 42},
        {"K2", Key(CR, "CometCursor.cometcursor.1"), "CometCursor:HKCR\\CometCursor.cometcursor.1",
         "CometCursor|HKEY_CLASSES_ROOT|CometCursor.cometcursor.1|", 42},
        {"K3", Key(CR, "CometCursor.cometcursor1"), "CometCursor:HKCR\\CometCursor.cometcursor1",
         "CometCursor|HKEY_CLASSES_ROOT|CometCursor.cometcursor1|", 42},
        {"K4", Key(CR, "CLSID\\{1678f7e1-c422-11d0-ad7d-00400515caaa}"),
         "CometCursor:HKCR\\CLSID\\{1678F7E1-C422-11D0-AD7D-00400515CAAA}",
         "CometCursor|HKEY_CLASSES_ROOT|CLSID\\{1678F7E1-C422-11D0-AD7D-00400515CAAA}|", 42},
        {"K5", Key(CR, "TypeLib\\{3C0C31A2-70A2-11D1-B69E-444553540000}"),
         "CometCursor:HKCR\\Typelib\\{3C0C31A2-70A2-11D1-B69E-444553540000}",
         "CometCursor|HKEY_CLASSES_ROOT|Typelib\\{3C0C31A2-70A2-11D1-B69E-444553540000}|", 42},
        {"K6", Key(LM, "SOFTWARE\\Comet"), "CometCursor:HKLM\\Software\\Comet",
         "CometCursor|HKEY_LOCAL_MACHINE|Software\\Comet|", 42},
        {"K7",
         Key(LM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Management\\App "
                 "Management\\ARPCache\\Comet"),
         "CometCursor:HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Management\\App "
         "Management\\ARPCache\\Comet",
         "CometCursor|HKEY_LOCAL_MACHINE|Software\\Microsoft\\Windows\\CurrentVersion\\App "
         "Management\\App Management\\ARPCache\\Comet|",
         42},
        {"K8", Key(LM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Comet"),
         "CometCursor:HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Comet",
         "CometCursor|HKEY_LOCAL_MACHINE|Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
         "Comet|",
         42},
        {"T1", Bytes(LM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "TimeSink Ad Client"),
         "TimeSink:HKLM\\Software\\microsoft\\windows\\currentversion\\run\\TimeSink Ad Client",
         "TimeSink|HKEY_LOCAL_MACHINE|Software\\microsoft\\windows\\currentversion\\run|TimeSink "
         "Ad Client",
         43},
        {"T2", Key(LM, "SOFTWARE\\TimeSink, Inc."), "TimeSink:HKLM\\Software\\TimeSink, Inc.",
         "TimeSink|HKEY_LOCAL_MACHINE|Software\\TimeSink, Inc.|", 42},
        {"T3", Key(CU, "Software\\TimeSink, Inc."), "TimeSink:HKCU\\Software\\TimeSink, Inc.",
         "TimeSink|HKEY_CURRENT_USER|Software\\TimeSink, Inc.|", 43},
        {"A1", Key(LM, "SOFTWARE\\Classes\\ANADSCB.AAdVB5"),
         "Aureate:HKLM\\Software\\classes\\ANADSCB.AAdVB5",
         "Aureate|HKEY_LOCAL_MACHINE|Software\\classes\\ANADSCB.AAdVB5|", 42},
        {"A2", Number(US, netscape + "Shutdown", "Stub.NetscapeStop.1"),
         "Aureate:HKU\\" + netscape + "Shutdown\\Stub.NetscapeStop.1",
         "Aureate|HKEY_USERS|" + netscape + "Shutdown|Stub.NetscapeStop.1", 43},
        {"A3", Text(US, netscape + "Startup", "Netscape Starting", ""),
         "Aureate:HKU\\" + netscape + "Startup\\Netscape Starting",
         "Aureate|HKEY_USERS|" + netscape + "Startup|Netscape Starting", 43},
        // The line names the expected text, not the key; group 4 also sees the key.
        {"A4", Text(CR, "Netscape starting\\Curver", "", "Stub.NetscapeStart.1"),
         "Aureate:HKCR\\Netscape starting\\Stub.NetscapeStart.1",
         "Aureate|HKEY_CLASSES_ROOT|Netscape starting\\Curver|", 43},
        {"A5", Key(CR, "anadsc.aureatead"), "Aureate:HKCR\\Anadsc.aureateAd",
         "Aureate|HKEY_Classes_root|Anadsc.aureateAd|", 42},
        {"A6", Key(CR, "Anadsb.AAdvb5"), "Aureate:HKCR\\Anadsb.AAdvb5",
         "Aureate|HKEY_Classes_root|Anadsb.AAdvb5|", 42},
        {"A7", Key(CR, "Stub.CIEstub"), "Aureate:HKCR\\Stub.CIEstub",
         "Aureate|HKEY_Classes_root|Stub.CIEstub|", 42},
        {"A8", Key(CR, "Stub.CIEstub.1"), "Aureate:HKCR\\Stub.CIEstub.1",
         "Aureate|HKEY_Classes_root|Stub.CIEstub.1|", 43},
        {"A9", Key(CR, "Stub.NetscapeStop"), "Aureate:HKCR\\Stub.NetscapeStop",
         "Aureate|HKEY_Classes_root|Stub.NetscapeStop|", 43},
        {"A10", Key(CR, "Stub.NetscapeStop.1"), "Aureate:HKCR\\Stub.NetscapeStop.1",
         "Aureate|HKEY_Classes_root|Stub.NetscapeStop.1|", 43},
        // No "software" under the classes root: A12 stays silent.
        {"A11", Key(CR, "Aureate"), "Aureate:HKCR\\Aureate", "Aureate|HKEY_Classes_root|Aureate|",
         43},
        {"A12", Key(CR, "SOFTWARE\\Aureate"), "Aureate:HKCR\\Software\\Aureate",
         "Aureate|HKEY_Classes_root|Software\\Aureate|", 42},
        Registration("I1", "Interface", "{1C69A4D1-66DC-11D3-B964-EC4E9FCE762E}"),
        Registration("I2", "Interface", "{6D0BB050-A1A3-11D3-A67C-0050DA2CE984}"),
        Registration("I3", "Interface", "{6D0BB053-A1A3-11D3-A67C-0050DA2CE984}"),
        Registration("I4", "Interface", "{1C69A4D2-66DC-11D3-B964-EC4E9FCE762E}"),
        Registration("I5", "Interface", "{6B719A99-D250-11D3-B964-00500493A421}"),
        Registration("I6", "Interface", "{6B719A9A-D250-11D3-B964-00500493A421}"),
        Registration("I7", "Interface", "{854D4246-50D7-11D3-B964-00500493A421}"),
        Registration("I8", "Interface", "{854D4247-50D7-11D3-B964-00500493A421}"),
        Registration("I9", "Interface", "{F6947F35-500D-11D3-B964-00500493A421}"),
        Registration("I10", "Interface", "{F6947F37-500D-11D3-B964-00500493A421}"),
        Registration("I11", "Interface", "{EBBFE27B-BDF0-11D2-BBE5-00609419F467}"),
        Registration("I12", "Interface", "{EBBFE287-BDF0-11D2-BBE5-00609419F467}"),
        Registration("I13", "Interface", "{EBBFE289-BDF0-11D2-BBE5-00609419F467}"),
        Registration("Y1", "Typelib", "{6D0BB056-A1A3-11D3-A67C-0050DA2CE984}"),
        Registration("Y2", "Typelib", "{B68C4E20-48E9-11D3-B964-00500493A421}"),
        Registration("Y3", "Typelib", "{EBBFE26D-BDF0-11D2-BBE5-00609419F467}"),
        Registration("Y4", "Typelib", "{EBBFE27B-BDF0-11D2-BBE5-00609419F467}"),
        // The line names neither root nor key.
        {"browser helper object", Key(LM, bho), "Aureate:{EBBFE27C-BDF0-11D2-BBE5-00609419F467}",
         "Aureate|HKEY_LOCAL_MACHINE|" + bho + "|", 43},
        {"Netscape start class",
         Text(CR, "Netscape starting\\CLSID", "", "{EBBFE288-BDF0-11D2-BBE5-00609419F467}"),
         "Aureate:HKCR\\Netscape starting\\CLSID{EBBFE288-BDF0-11D2-BBE5-00609419F467}",
         "Aureate|HKEY_CLASSES_ROOT|Netscape starting\\CLSID|", 43},
        // T3 now finds the user's Software key open: one step more.
        {"user's Aureate key", Key(CU, "Software\\Aureate"), "Aureate:HKCU\\Software\\Aureate",
         "Aureate|HKEY_CURRENT_USER|Software\\Aureate|", 43},
        Sweep("S1", "c:\\windows\\system\\adimage.dll", " refers adimage.dll"),
        Sweep("S2", "C:\\WINDOWS\\SYSTEM\\AMCIS2.DLL", " refers amcis2.dll"),
        Sweep("S3", "C:\\Windows\\System\\htmdeng.exe", " refers htmdeng.exe"),
        Sweep("S4", "C:\\WINDOWS\\SYSTEM\\msipcsv.exe", " refers msipcsv.exe"),
        Sweep("S5", "C:\\WINDOWS\\SYSTEM\\IpcClient.dll", " refers ipcclient.dll"),
        Sweep("S6", "C:\\WINDOWS\\SYSTEM\\tfde.dll", " refers tfde.dll"),
        Sweep("S7", "C:\\WINDOWS\\SYSTEM\\anandsc.ocx", " refers anandsc.ocx"),
        Sweep("S8", "C:\\WINDOWS\\SYSTEM\\advert203.ocx", " refers advert203.ocx"),
        Sweep("S9", "C:\\WINDOWS\\SYSTEM\\advertx.ocx", " refers advertx.ocx", false),
        Sweep("S10", "C:\\WINDOWS\\SYSTEM\\anadsc.ocx", " refers anadsc.ocx"),
        Sweep("S11", "C:\\WINDOWS\\SYSTEM\\anadscb.ocx", " refers anandscb.ocx"),
        Sweep("S12", "C:\\WINDOWS\\SYSTEM\\amcis.dll", " refers amcis.dll"),
        Sweep("S13", "C:\\WINDOWS\\SYSTEM\\tadimage.dll", " refers tadimage.dll"),
        {"machine's Aureate key", Key(LM, "SOFTWARE\\Aureate"), "Aureate:HKLM\\Software\\Aureate",
         "Aureate|HKEY_LOCAL_MACHINE|software\\Aureate|", 42},
        // Value names compare without regard to case; the finding keeps the name as built.
        Shared("D1", "c:\\windows\\system\\ADIMAGE.DLL", "Adimage.dll", "Aureate"),
        Shared("D2", "C:\\WINDOWS\\SYSTEM\\Amcis2.dll", "Amcis2.dll", "Aureate"),
        Shared("D3", "C:\\WINDOWS\\SYSTEM\\htmdeng.exe", "htmdeng.exe", "Aureate"),
        Shared("D4", "C:\\WINDOWS\\SYSTEM\\msipcsv.exe", "msipcsv.exe", "Aureate"),
        Shared("D5", "C:\\WINDOWS\\SYSTEM\\ipcclient.dll", "ipcclient.dll", "Aureate"),
        Shared("D6", "C:\\WINDOWS\\SYSTEM\\tfde.dll", "tfde.dll", "Aureate"),
        Shared("D7", "C:\\WINDOWS\\SYSTEM\\anandsc.ocx", "anandsc.ocx", "Aureate"),
        Shared("D8", "C:\\WINDOWS\\SYSTEM\\anandscb.ocx", "anandscb.ocx", "Aureate"),
        Shared("D9", "C:\\WINDOWS\\SYSTEM\\advert203.ocx", "advert203.ocx", "TimeSink"),
        Shared("D10", "C:\\WINDOWS\\SYSTEM\\advertx.ocx", "advertx.ocx", "TimeSink"),
        Shared("D11", "C:\\WINDOWS\\SYSTEM\\anadsc.ocx", "anadsc.ocx", "Aureate"),
        Shared("D12", "C:\\WINDOWS\\SYSTEM\\advert.dll", "advert.dll", "TimeSink"),
        Shared("D13", "C:\\WINDOWS\\SYSTEM\\amcis.dll", "amcis.dll", "Aureate"),
        Shared("D14", "C:\\WINDOWS\\SYSTEM\\tadimage.dll", "tadimage.dll", "TimeSink"),
        Shared("D15", "C:\\WINDOWS\\SYSTEM\\anadscb.ocx", "anadscb.ocx", "Aureate"),
        Shared("D16", "C:\\WINDOWS\\SYSTEM\\comet.dll", "comet.dll", "CometCursor"),
        Shared("D17", "C:\\WINDOWS\\SYSTEM\\csuninst.exe", "csuninst.exe", "CometCursor"),
        Shared("D18", "C:\\WINDOWS\\SYSTEM\\cmet3260.dll", "cmet3260.dll", "CometCursor"),
        Shared("D19", "C:\\WINDOWS\\SYSTEM\\np32comet.dll", "np32comet.dll", "CometCursor"),
        Shared("D20", "C:\\WINDOWS\\SYSTEM\\npcomet.dll", "npcomet.dll", "CometCursor"),
        Shared("D21", "C:\\WINDOWS\\SYSTEM\\npcomet.pak", "npcomet.pak", "CometCursor"),
        Shared("D22", "C:\\WINDOWS\\SYSTEM\\npcomet190.dll", "npcomet190.dll", "CometCursor"),
        Shared("D23", "C:\\WINDOWS\\SYSTEM\\npcomet190.pak", "npcomet190.pak", "CometCursor"),
    };
}

// Runs the whole stage for each row, not the one rule, so a row also proves that no other rule
// reacts to what it plants.
TEST(RegistryRules, EachRuleAloneGivesItsLineFindingAndSteps) {
    for (const HitCase& c : AllRules()) {
        // The expectations below do not stop the loop, so one run can report several failing rows;
        // without this label their messages would not tell which row they belong to.
        SCOPED_TRACE(c.Rule);
        // A new registry, state and reporter for each row. Sharing them would carry findings and
        // counted steps into the next row.
        RegistryFixture f;
        c.Setup(f.reg);
        f.Run();
        // Compares the complete list, so a second red line fails the row just as a missing one
        // does. Empty red lines and the closing count are already left out by Hits().
        EXPECT_EQ(f.Hits(), Lines{c.Line});
        // An empty Finding stands for an empty list. Lines{c.Finding} would instead expect one
        // finding with empty text, and S9 would fail.
        EXPECT_EQ(f.Findings(), c.Finding.empty() ? Lines{} : Lines{c.Finding});
        EXPECT_EQ(f.report.BarSteps, c.Steps);
    }
}

// Plants every row in one registry and runs the stage once. This shows what the single runs
// cannot: the order of the rules, that hits do not suppress each other, and the highest number of
// steps.
TEST(RegistryRules, AllTogetherRunInOrderAndMakeTheMostSteps) {
    RegistryFixture f;
    Lines lines, findings;
    // Builds the expectation while planting, in table order. That gives 84 lines but 83 findings,
    // because S9 writes a line without recording anything.
    for (const HitCase& c : AllRules()) {
        c.Setup(f.reg);
        lines.push_back(c.Line);
        // Skipping the rows without a finding keeps the later count right: the closing line counts
        // findings, not lines.
        if (!c.Finding.empty())
            findings.push_back(c.Finding);
    }
    f.Run();
    EXPECT_EQ(f.Hits(), lines);
    EXPECT_EQ(f.Findings(), findings);
    // Thirteen rows have 43 steps, each one more than the 42 of an empty registry, but some share
    // a key. T3 and the user's Aureate key both depend on the user's Software key, and A4 and the
    // Netscape start class both on "Netscape starting". That leaves 11 different keys, and 42 + 11
    // = 53.
    EXPECT_EQ(f.report.BarSteps, 53);
    // The count line has to be the very last line of the stage, and its number is 83 here. Hits()
    // leaves this line out, so it is checked separately.
    EXPECT_EQ(f.StageLines().back(),
              "<3>WARNING:" + std::to_string(findings.size()) + " spyware key(s) found.");
}

// Each case changes one condition of a rule: the root, the parent key, the value's name, its type,
// its letter case or its folder. Together they guard against a rule being loosened unnoticed.
TEST(RegistryRules, NearMissesFindNothing) {
    const std::string bhoKey =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects";
    // Has no field for an expected line, since the outcome is the same for all cases. Just the
    // number of steps differs.
    struct MissCase {
        const char* What;
        Plant Setup;
        // A case can cost a step without a hit. Anything planted below the current user's Software
        // key makes that key exist and gives 43, whereas the default user's Aureate key opens
        // nothing further and stays at 42.
        int Steps;
    } cases[] = {
        {"Cydoor key under the current user", Key(CU, "Software\\Cydoor"), 43},
        {"Cydoor autostart in the current user's Run key",
         Text(CU, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Cydoor", "x"), 43},
        {"TimeSink autostart in the current user's Run key only",
         Text(CU, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "TimeSink Ad Client", "x"),
         43},
        {"the Run key of the default user without the Cydoor value",
         Text(US, ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Other", "x"), 43},
        {"A1's parent without the class", Key(LM, "SOFTWARE\\Classes\\Other"), 42},
        {"Netscape value in the current user's automation key",
         Text(CU, "Software\\Netscape\\Netscape Navigator\\Automation Startup", "Netscape Starting",
              "x"),
         43},
        {"Curver default text in another letter case",
         Text(CR, "Netscape starting\\Curver", "", "stub.netscapestart.1"), 43},
        {"Curver without a default value", Key(CR, "Netscape starting\\Curver"), 43},
        {"Curver default value that is not text", Bytes(CR, "Netscape starting\\Curver", ""), 43},
        {"Curver text in a named value",
         Text(CR, "Netscape starting\\Curver", "Curver", "Stub.NetscapeStart.1"), 43},
        {"an interface identifier under Typelib",
         Key(CR, "Typelib\\{1C69A4D1-66DC-11D3-B964-EC4E9FCE762E}"), 42},
        {"a type-library identifier under Interface",
         Key(CR, "Interface\\{6D0BB056-A1A3-11D3-A67C-0050DA2CE984}"), 42},
        {"another browser helper object",
         Key(LM, bhoKey + "\\{00000000-0000-0000-0000-000000000001}"), 43},
        {"Netscape start class in another letter case",
         Text(CR, "Netscape starting\\CLSID", "", "{ebbfe288-bdf0-11d2-bbe5-00609419f467}"), 43},
        {"Netscape start class that is not text", Bytes(CR, "Netscape starting\\CLSID", ""), 43},
        {"Netscape start class as a sub-key",
         Key(CR, "Netscape starting\\CLSID\\{EBBFE288-BDF0-11D2-BBE5-00609419F467}"), 43},
        {"Netscape starting without CLSID", Key(CR, "Netscape starting"), 43},
        {"Aureate key of the default user", Key(US, ".DEFAULT\\Software\\Aureate"), 42},
        {"shared-DLL counter for a known module in another folder",
         SharedDll("C:\\Program Files\\Common Files\\Adimage.dll"), 42},
        {"shared-DLL counter for a bare module name", SharedDll("Adimage.dll"), 42},
    };
    // The cases are not planted together, because two near misses in one registry could hide which
    // of them caused a hit.
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.What);
        RegistryFixture f;
        c.Setup(f.reg);
        f.Run();
        // Stricter than asking for no hits: the single line "none" in style 0 must be all that
        // follows the opening, so a stray empty line or a count of zero would fail as well.
        EXPECT_EQ(f.StageLines(), Lines{"<0>none"});
        EXPECT_EQ(f.report.BarSteps, c.Steps);
    }
}

// Keys and value names are planted in a letter case other than the rule's, and the findings must
// still carry the rule's spelling: the planted "CYDOOR" is recorded as "Cydoor".
TEST(RegistryRules, ValueNamesAreFoundWithoutRegardToLetterCaseAndRecordedAsSpelt) {
    RegistryFixture f;
    // The path varies in case as well as the value name, so both comparisons are covered. The data
    // "x" is no real program path, which shows that these two rules do not depend on it.
    f.reg.SetString(US, ".default\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN", "CYDOOR",
                    "x");
    f.reg.SetString(LM, "software\\MICROSOFT\\Windows\\CurrentVersion\\Run", "timesink ad client",
                    "x");
    f.Run();
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    EXPECT_EQ(f.Findings(),
              (Lines{"Cydoor|HKEY_USERS|.default\\software\\Microsoft\\Windows\\CurrentVersion\\"
                     "Run|Cydoor",
                     "TimeSink|HKEY_LOCAL_MACHINE|Software\\microsoft\\windows\\currentversion\\"
                     "run|TimeSink Ad Client"}));
}

} // namespace
} // namespace quorvex
