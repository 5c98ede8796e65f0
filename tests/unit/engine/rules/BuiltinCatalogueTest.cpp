// builtin.rules read back gives the constant tables the scan held before its
// rules became data, kind by kind and rule by rule, in the order applied.
#include "engine/rules/BuiltinCatalogue.h"
#include "engine/core/Finding.h"
#include "fakes/FamilyCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quorvex {
namespace {

// The outer loop runs over the rules, so the result keeps the catalogue's order and the order of
// the kinds asked for has no effect. A kind listed twice would give its rules twice. The pointers
// lead to the elements of Rules and are good only while that list lives unchanged.
std::vector<const Rule*> OfKinds(std::initializer_list<RuleKind> kinds) {
    std::vector<const Rule*> rules;
    for (const Rule& rule : BuiltinCatalogue().Rules)
        for (RuleKind kind : kinds)
            if (rule.Kind == kind)
                rules.push_back(&rule);
    return rules;
}

// The family of a rule by the code the scan passed before.
std::uint8_t Code(const Rule& rule) {
    // Family doubles as the index into the catalogue's Families. Comparing it with the family
    // constants therefore relies on the families standing in the order of their codes, which the
    // next test checks.
    return rule.Family;
}

TEST(BuiltinCatalogue, HeaderAndTheFourFamiliesInTheirCodesOrder) {
    const Catalogue& builtin = BuiltinCatalogue();
    EXPECT_EQ(builtin.Name, "Quorvex built-in");
    EXPECT_EQ(builtin.Version, "1");
    // The count is checked fatally because the loop below uses the codes as indexes into Families.
    ASSERT_EQ(builtin.Families.size(), 4u);
    // The position is what is tested: each code has to lead to the family that FamilyName gives
    // for it, so swapping two families in the rules file fails here even though both names are
    // still present.
    for (std::uint8_t code : {FamilyAureate, FamilyTimeSink, FamilyCometCursor, FamilyCydoor})
        EXPECT_EQ(builtin.Families[code].Name, FamilyName(code));
}

TEST(BuiltinCatalogue, ProcessesAreTheProcessTable) {
    using Row = std::pair<std::uint8_t, std::string>;
    // The comparison below is of whole vectors, so a missing, extra or moved rule fails as surely
    // as a changed one. Names are compared with their case, as in MyCometCursor.exe.
    const std::vector<Row> table = {
        {FamilyTimeSink, "tsadbot.exe"},
        {FamilyTimeSink, "ctinstall.exe"},
        {FamilyTimeSink, "tsad.dll"},
        {FamilyTimeSink, "vcpdll.dll"},
        {FamilyTimeSink, "simpleregistration.dll"},
        {FamilyAureate, "adimage.dll"},
        {FamilyAureate, "amcis2.dll"},
        {FamilyAureate, "htmdeng.exe"},
        {FamilyAureate, "msipcsv.exe"},
        {FamilyAureate, "ipcclient.dll"},
        {FamilyAureate, "tfde.dll"},
        {FamilyAureate, "amcis.dll"},
        {FamilyAureate, "tadimage.dll"},
        {FamilyCometCursor, "comet.dll"},
        {FamilyCometCursor, "csuninst.exe"},
        {FamilyCometCursor, "cmet3260.dll"},
        {FamilyCometCursor, "np32comet.dll"},
        {FamilyCometCursor, "npcomet.dll"},
        {FamilyCometCursor, "npcomet.pak"},
        {FamilyCometCursor, "npcomet190.dll"},
        {FamilyCometCursor, "mcc_install.exe"},
        {FamilyCometCursor, "MyCometCursor.exe"},
        {FamilyCometCursor, "npcomet190.pak"},
        {FamilyCydoor, "cd_clint.dll"},
        {FamilyCydoor, "cd_load.exe"},
        {FamilyCydoor, "cd_load.dll"},
        {FamilyCydoor, "cd_clint.exe"},
        {FamilyCydoor, "cd_swf.dll"},
        {FamilyCydoor, "cd_swf.exe"},
    };
    std::vector<Row> read;
    for (const Rule* rule : OfKinds({RuleKind::Process}))
        read.emplace_back(Code(*rule), rule->Name);
    EXPECT_EQ(read, table);
}

// Kind, family, root as recorded, path tested, sub-key/value/text, item
// recorded, steps, the line where it is not the usual one.
using RegistryRow = std::tuple<RuleKind, std::uint8_t, std::string, std::string, std::string,
                               std::string, RuleSteps, std::string>;

// One-letter names for the kinds keep a table row on a line or two; the using enum in the test
// below does the same for the steps.
constexpr auto K = RuleKind::Key;
constexpr auto S = RuleKind::SubKey;
constexpr auto V = RuleKind::Value;
constexpr auto D = RuleKind::DefaultText;
constexpr auto U = RuleKind::UserId;
// CR and CRMixed name the same root and differ only in case. Both are needed because RootText is
// compared letter by letter, so each row also fixes the spelling that its rule records.
const std::string LM = "HKEY_LOCAL_MACHINE", CU = "HKEY_CURRENT_USER", CR = "HKEY_CLASSES_ROOT",
                  US = "HKEY_USERS", CRMixed = "HKEY_Classes_root";

// A rule for a whole key has no operand, and the item recorded is the path tested.
// Key(FamilyCydoor, LM, "Software\\Cydoor", One) therefore has "Software\\Cydoor" in both columns
// and an empty operand between them.
RegistryRow Key(std::uint8_t f, std::string root, std::string path, RuleSteps steps) {
    return {K, f, root, path, "", path, steps, ""};
}
// The item is passed in, not joined from path and name, because its spelling can differ: path
// "software" with name "Aureate" records "Software\\Aureate". An empty line means the usual one.
RegistryRow Sub(std::uint8_t f, std::string root, std::string path, std::string name,
                std::string item, RuleSteps steps, std::string line = "") {
    return {S, f, root, path, name, item, steps, line};
}
// For the class registrations the item is always key, backslash and id, so it can be built here.
// The number stands for the steps: 0 gives None, 1 gives One, and anything else gives Two.
RegistryRow Registration(std::string key, std::string id, int steps) {
    return Sub(FamilyAureate, CRMixed, key, id, key + "\\" + id,
               steps == 0   ? RuleSteps::None
               : steps == 1 ? RuleSteps::One
                            : RuleSteps::Two);
}

TEST(BuiltinCatalogue, RegistryRulesAreTheStageTablesInTheStageOrder) {
    using enum RuleSteps;
    const std::string Run = "Software\\microsoft\\windows\\currentversion\\run";
    const std::string Bho =
        "Software\\Microsoft\\windows\\currentversion\\explorer\\browser helper objects";
    // The rows stand in the order in which the rules are applied, and the check at the end
    // compares them by position. A new registry rule therefore needs its row at the matching
    // place, not just somewhere in the table.
    std::vector<RegistryRow> table = {
        Key(FamilyCydoor, LM, "Software\\Cydoor", One),
        Key(FamilyCydoor, US, ".default\\software\\Cydoor", One),
        Key(FamilyCydoor, US, ".default\\software\\Cydoor Services", One),
        {V, FamilyCydoor, US, ".default\\software\\Microsoft\\Windows\\CurrentVersion\\Run",
         "Cydoor", ".default\\software\\Microsoft\\Windows\\CurrentVersion\\Run",
         OnePlusOneIfKeyOpens, ""},
        Key(FamilyCometCursor, CR, "CometCursor.cometcursor", One),
        Key(FamilyCometCursor, CR, "CometCursor.cometcursor.1", One),
        Key(FamilyCometCursor, CR, "CometCursor.cometcursor1", One),
        Key(FamilyCometCursor, CR, "CLSID\\{1678F7E1-C422-11D0-AD7D-00400515CAAA}", One),
        Key(FamilyCometCursor, CR, "Typelib\\{3C0C31A2-70A2-11D1-B69E-444553540000}", One),
        Key(FamilyCometCursor, LM, "Software\\Comet", One),
        Key(FamilyCometCursor, LM,
            "Software\\Microsoft\\Windows\\CurrentVersion\\App Management\\App "
            "Management\\ARPCache\\Comet",
            One),
        Key(FamilyCometCursor, LM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Comet",
            One),
        {V, FamilyTimeSink, LM, Run, "TimeSink Ad Client", Run, OneIfKeyOpens, ""},
        Sub(FamilyTimeSink, LM, "Software", "TimeSink, Inc.", "Software\\TimeSink, Inc.", One),
        Sub(FamilyTimeSink, CU, "Software", "TimeSink, Inc.", "Software\\TimeSink, Inc.",
            OneIfKeyOpens),
        Sub(FamilyAureate, LM, "Software\\classes", "ANADSCB.AAdVB5",
            "Software\\classes\\ANADSCB.AAdVB5", None),
        {V, FamilyAureate, US,
         ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Shutdown",
         "Stub.NetscapeStop.1",
         ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Shutdown", OneIfKeyOpens,
         ""},
        {V, FamilyAureate, US,
         ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Startup",
         "Netscape Starting",
         ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Startup", OneIfKeyOpens, ""},
        {D, FamilyAureate, CR, "Netscape starting\\Curver", "Stub.NetscapeStart.1",
         "Netscape starting\\Curver", One, "Aureate:HKCR\\Netscape starting\\Stub.NetscapeStart.1"},
        Key(FamilyAureate, CRMixed, "Anadsc.aureateAd", One),
        Key(FamilyAureate, CRMixed, "Anadsb.AAdvb5", None),
        Key(FamilyAureate, CRMixed, "Stub.CIEstub", One),
        Key(FamilyAureate, CRMixed, "Stub.CIEstub.1", OneIfFound),
        Key(FamilyAureate, CRMixed, "Stub.NetscapeStop", OneIfFound),
        Key(FamilyAureate, CRMixed, "Stub.NetscapeStop.1", OneIfFound),
        Key(FamilyAureate, CRMixed, "Aureate", OneIfFound),
        Sub(FamilyAureate, CRMixed, "software", "Aureate", "Software\\Aureate", One),
    };
    // These rows follow the ones above in the same order as in the catalogue. Twelve of the
    // thirteen interfaces count one step; the last counts none.
    for (auto [id, steps] : std::initializer_list<std::pair<const char*, int>>{
             {"{1C69A4D1-66DC-11D3-B964-EC4E9FCE762E}", 1},
             {"{6D0BB050-A1A3-11D3-A67C-0050DA2CE984}", 1},
             {"{6D0BB053-A1A3-11D3-A67C-0050DA2CE984}", 1},
             {"{1C69A4D2-66DC-11D3-B964-EC4E9FCE762E}", 1},
             {"{6B719A99-D250-11D3-B964-00500493A421}", 1},
             {"{6B719A9A-D250-11D3-B964-00500493A421}", 1},
             {"{854D4246-50D7-11D3-B964-00500493A421}", 1},
             {"{854D4247-50D7-11D3-B964-00500493A421}", 1},
             {"{F6947F35-500D-11D3-B964-00500493A421}", 1},
             {"{F6947F37-500D-11D3-B964-00500493A421}", 1},
             {"{EBBFE27B-BDF0-11D2-BBE5-00609419F467}", 1},
             {"{EBBFE287-BDF0-11D2-BBE5-00609419F467}", 1},
             {"{EBBFE289-BDF0-11D2-BBE5-00609419F467}", 0}})
        table.push_back(Registration("Interface", id, steps));
    // The first type library counts two steps, the others one. The last id also occurs among the
    // interfaces above, so an id alone does not identify a rule; the path is needed with it.
    for (auto [id, steps] : std::initializer_list<std::pair<const char*, int>>{
             {"{6D0BB056-A1A3-11D3-A67C-0050DA2CE984}", 2},
             {"{B68C4E20-48E9-11D3-B964-00500493A421}", 1},
             {"{EBBFE26D-BDF0-11D2-BBE5-00609419F467}", 1},
             {"{EBBFE27B-BDF0-11D2-BBE5-00609419F467}", 1}})
        table.push_back(Registration("Typelib", id, steps));
    const std::string BhoId = "{EBBFE27C-BDF0-11D2-BBE5-00609419F467}";
    // The item holds the full path with the id, but the line shows just the family and the id, so
    // the line has to be given explicitly.
    table.push_back(Sub(FamilyAureate, LM, Bho, BhoId, Bho + "\\" + BhoId, OnePlusOneIfKeyOpens,
                        "Aureate:" + BhoId));
    // For a default text rule the fifth column is the text expected in the key, not the name of a
    // sub-key or value, and the item is the key itself.
    table.push_back(
        {D, FamilyAureate, CR, "Netscape starting\\CLSID", "{EBBFE288-BDF0-11D2-BBE5-00609419F467}",
         "Netscape starting\\CLSID", OneIfParentOpens,
         "Aureate:HKCR\\Netscape starting\\CLSID{EBBFE288-BDF0-11D2-BBE5-00609419F467}"});
    // The tested path and the recorded item are both Software\Aureate, while the operand is the
    // deeper Demographics path, so what is looked up and what is recorded are different keys.
    table.push_back({U, FamilyAureate, CU, "Software\\Aureate",
                     "Software\\Aureate\\Advertising\\Demographics", "Software\\Aureate", Two, ""});
    // The item begins with a small "software" and the line with a capital one; both spellings are
    // fixed by this row. It comes last because the rule follows every other registry rule.
    table.push_back(Sub(FamilyAureate, LM, "Software", "Aureate", "software\\Aureate", One,
                        "Aureate:HKLM\\Software\\Aureate"));

    std::vector<RegistryRow> read;
    // Asking for the five registry kinds together keeps their rules interleaved as they are
    // applied. Rules of other kinds that stand between them drop out, so this list cannot show
    // where the class sweep falls; that is checked separately below.
    for (const Rule* rule : OfKinds({K, S, V, D, U})) {
        // Default text and user id rules keep their operand in Text, the other three kinds in
        // Name. For a key rule this also checks that Name is empty, since its row has an empty
        // operand.
        const std::string& operand = rule->Kind == D || rule->Kind == U ? rule->Text : rule->Name;
        read.emplace_back(rule->Kind, Code(*rule), rule->RootText, rule->Path, operand, rule->Item,
                          rule->Steps, rule->Line);
        // The operand of this kind is taken from Text, so its Name would otherwise go unchecked.
        if (rule->Kind == U) {
            EXPECT_EQ(rule->Name, "user id");
        }
    }
    // A difference in length has to stop the test here, because the loop indexes both vectors by
    // the length of the table.
    ASSERT_EQ(read.size(), table.size());
    // Comparing row by row lets a failure name the rule's position and path; a single comparison
    // of two long vectors would be hard to read.
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(read[i], table[i]) << "rule " << i << " (" << std::get<3>(table[i]) << ")";
    // The machine's Aureate key is tested after the class sweep.
    const std::vector<RuleKind> kinds = [] {
        // Neighbouring rules of one kind are folded into one entry: ClassModule, ClassModule,
        // SubKey, SharedDll becomes ClassModule, SubKey, SharedDll. A kind that returns later gets
        // a new entry, so this is a list of runs and not a set.
        std::vector<RuleKind> out;
        for (const Rule& rule : BuiltinCatalogue().Rules)
            if (out.empty() || out.back() != rule.Kind)
                out.push_back(rule.Kind);
        return out;
    }();
    // The search finds the first run of class modules, and the offsets below count runs, not
    // rules.
    const auto sweep = std::find(kinds.begin(), kinds.end(), RuleKind::ClassModule);
    ASSERT_NE(sweep, kinds.end());
    // With the runs folded, these two checks together say that nothing but sub-key rules stands
    // between the class sweep and the shared DLL counters.
    EXPECT_EQ(*(sweep + 1), S);
    EXPECT_EQ(*(sweep + 2), RuleKind::SharedDll);
}

TEST(BuiltinCatalogue, ClassModulesAreTheSweepRows) {
    using Row = std::tuple<std::string, std::string, bool>; // module, line ending, recorded
    // The table holds the texts with their surroundings, while the catalogue keeps the bare parts:
    // Name "ADIMAGE.DLL" and Label "adimage.dll" become "\\ADIMAGE.DLL" and " refers adimage.dll"
    // in the loop below. Name and label are separate fields, so neither is derived from the other.
    // ADVERTX.OCX is the one row that is not recorded.
    const std::vector<Row> table = {
        {"\\ADIMAGE.DLL", " refers adimage.dll", true},
        {"\\AMCIS2.DLL", " refers amcis2.dll", true},
        {"\\HTMDENG.EXE", " refers htmdeng.exe", true},
        {"\\MSIPCSV.EXE", " refers msipcsv.exe", true},
        {"\\IPCCLIENT.DLL", " refers ipcclient.dll", true},
        {"\\TFDE.DLL", " refers tfde.dll", true},
        {"\\ANANDSC.OCX", " refers anandsc.ocx", true},
        {"\\ADVERT203.OCX", " refers advert203.ocx", true},
        {"\\ADVERTX.OCX", " refers advertx.ocx", false},
        {"\\ANADSC.OCX", " refers anadsc.ocx", true},
        {"\\ANADSCB.OCX", " refers anandscb.ocx", true},
        {"\\AMCIS.DLL", " refers amcis.dll", true},
        {"\\TADIMAGE.DLL", " refers tadimage.dll", true},
    };
    std::vector<Row> read;
    for (const Rule* rule : OfKinds({RuleKind::ClassModule})) {
        // The rows carry no family column because every class module belongs to Aureate; a rule of
        // another family would fail here and not in the comparison of the tables.
        EXPECT_EQ(Code(*rule), FamilyAureate);
        read.emplace_back("\\" + rule->Name, " refers " + rule->Label, rule->Recorded);
    }
    EXPECT_EQ(read, table);
}

TEST(BuiltinCatalogue, SharedDllsAreTheCounterRows) {
    using Row = std::pair<std::string, std::uint8_t>;
    // The family belongs to the rule, not to the file name. Here advert203.ocx, advertx.ocx,
    // advert.dll and tadimage.dll count as TimeSink, while the known file table below gives the
    // same four to Aureate. Making the two tables agree would change what is expected.
    const std::vector<Row> table = {
        {"\\Adimage.dll", FamilyAureate},        {"\\Amcis2.dll", FamilyAureate},
        {"\\htmdeng.exe", FamilyAureate},        {"\\msipcsv.exe", FamilyAureate},
        {"\\ipcclient.dll", FamilyAureate},      {"\\tfde.dll", FamilyAureate},
        {"\\anandsc.ocx", FamilyAureate},        {"\\anandscb.ocx", FamilyAureate},
        {"\\advert203.ocx", FamilyTimeSink},     {"\\advertx.ocx", FamilyTimeSink},
        {"\\anadsc.ocx", FamilyAureate},         {"\\advert.dll", FamilyTimeSink},
        {"\\amcis.dll", FamilyAureate},          {"\\tadimage.dll", FamilyTimeSink},
        {"\\anadscb.ocx", FamilyAureate},        {"\\comet.dll", FamilyCometCursor},
        {"\\csuninst.exe", FamilyCometCursor},   {"\\cmet3260.dll", FamilyCometCursor},
        {"\\np32comet.dll", FamilyCometCursor},  {"\\npcomet.dll", FamilyCometCursor},
        {"\\npcomet.pak", FamilyCometCursor},    {"\\npcomet190.dll", FamilyCometCursor},
        {"\\npcomet190.pak", FamilyCometCursor},
    };
    std::vector<Row> read;
    // The catalogue keeps the name without the leading backslash, so it is put in front before
    // comparing.
    for (const Rule* rule : OfKinds({RuleKind::SharedDll}))
        read.emplace_back("\\" + rule->Name, Code(*rule));
    EXPECT_EQ(read, table);
}

TEST(BuiltinCatalogue, FoldersAreTheCacheTables) {
    using Row = std::tuple<std::string, std::uint8_t, std::string>;
    // Name, family and label. TIMESINK and ADGATEWAY share one family and one label, yet remain
    // two rules with another family's rows between them.
    const std::vector<Row> caches = {
        {"TIMESINK", FamilyTimeSink, "Conducent/Timesink cache folder detected:"},
        {"COMET", FamilyCometCursor, "CometCursor cache folder detected:"},
        {"ADCACHE", FamilyCydoor, "Cydoor cache folder detected:"},
        {"ADGATEWAY", FamilyTimeSink, "Conducent/Timesink cache folder detected:"},
    };
    // These labels end in "at " with the space included, unlike the cache labels above, which end
    // in a colon. The exact comparison makes that trailing space part of what is tested.
    const std::vector<Row> windowsFolders = {
        {"amc", FamilyAureate, "Aureate cache directory found at "},
        {"amcdl", FamilyAureate, "Aureate cache directory found at "},
    };
    std::vector<Row> read;
    for (const Rule* rule : OfKinds({RuleKind::CacheFolder}))
        read.emplace_back(rule->Name, Code(*rule), rule->Label);
    EXPECT_EQ(read, caches);
    // The vector is used again for the second kind; without clearing it, the four cache rows would
    // still stand in front of the two read next.
    read.clear();
    for (const Rule* rule : OfKinds({RuleKind::WindowsFolder}))
        read.emplace_back(rule->Name, Code(*rule), rule->Label);
    EXPECT_EQ(read, windowsFolders);
}

TEST(BuiltinCatalogue, KnownFilesAreTheKnownFileTable) {
    using Row = std::tuple<std::string, std::uint8_t, std::string>;
    // Each family has one label for all its rows, so it is named once here. The Aureate one is
    // written as a single word, and the comparison is exact.
    const std::string Cy = "Cydoor file:", Co = "CometCursor file:",
                      Ts = "Conducent/Timesink file:", Au = "AureateFile:";
    // The case of a name counts here as well: "aDimage.dll" and "CtInstall.exe" must be spelled so
    // in the catalogue, although the process table has "adimage.dll" and "ctinstall.exe".
    const std::vector<Row> table = {
        {"CD_LOAD.EXE", FamilyCydoor, Cy},          {"CD_CLINT.DLL", FamilyCydoor, Cy},
        {"CD_SWF.DLL", FamilyCydoor, Cy},           {"COMET.DLL", FamilyCometCursor, Co},
        {"CSUNINST.EXE", FamilyCometCursor, Co},    {"CMET3260.DLL", FamilyCometCursor, Co},
        {"NP32COMET.DLL", FamilyCometCursor, Co},   {"NPCOMET190.PAK", FamilyCometCursor, Co},
        {"MCC_INSTALL.EXE", FamilyCometCursor, Co}, {"MYCOMETCURSOR.EXE", FamilyCometCursor, Co},
        {"COMETPLUG.CLASS", FamilyCometCursor, Co}, {"tsad.dll", FamilyTimeSink, Ts},
        {"vcpdll.dll", FamilyTimeSink, Ts},         {"tsadbot.exe", FamilyTimeSink, Ts},
        {"CtInstall.exe", FamilyTimeSink, Ts},      {"SimpleRegistration.dll", FamilyTimeSink, Ts},
        {"TSUninstaller.exe", FamilyTimeSink, Ts},  {"aDimage.dll", FamilyAureate, Au},
        {"Amcis2.dll", FamilyAureate, Au},          {"advert.dll", FamilyAureate, Au},
        {"amcis.dll", FamilyAureate, Au},           {"tadimage.dll", FamilyAureate, Au},
        {"htmdeng.exe", FamilyAureate, Au},         {"msipcsv.exe", FamilyAureate, Au},
        {"ipcclient.dll", FamilyAureate, Au},       {"anadscb.ocx", FamilyAureate, Au},
        {"anadsc.ocx", FamilyAureate, Au},          {"advert203.ocx", FamilyAureate, Au},
        {"advertx.ocx", FamilyAureate, Au},         {"tfde.dll", FamilyAureate, Au},
    };
    std::vector<Row> read;
    for (const Rule* rule : OfKinds({RuleKind::KnownFile}))
        read.emplace_back(rule->Name, Code(*rule), rule->Label);
    EXPECT_EQ(read, table);
}

TEST(BuiltinCatalogue, EveryRuleHasAnIdOfItsOwn) {
    // Inserting an id that is already in the set gives false in second, so the repeated id fails
    // and is printed. The check is not fatal, so one run names every repeat. Unlike the tests
    // above, this one covers rules of all kinds together.
    std::set<std::string> ids;
    for (const Rule& rule : BuiltinCatalogue().Rules)
        EXPECT_TRUE(ids.insert(rule.Id).second) << rule.Id;
}

} // namespace
} // namespace quorvex
