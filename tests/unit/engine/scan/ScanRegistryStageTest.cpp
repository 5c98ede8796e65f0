// The registry stage as a whole: its opening, its progress steps, the empty
// line before the shared-DLL warnings and its closing count.
#include "engine/core/ScanLog.h"
#include "fakes/FamilyCodes.h"
#include "unit/engine/scan/ScanRegistryFixture.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using testing::RegistryFixture;
using Lines = std::vector<std::string>;

constexpr RegRoot LM = RegRoot::LocalMachine;
// Values below this key are named by the full path of a module, so the tests append nothing to the
// key and pass the path as the value name.
const std::string SharedDlls = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Compares all lines and not just those after the opening, which pins down the five lines that the
// fixture's StageLines() skips. If the opening changes its length, OpeningLines has to change too.
TEST(RegistryStage, EmptyRegistryGivesTheOpeningAndNone) {
    RegistryFixture f;
    f.Run();
    EXPECT_EQ(f.report.StageCaption, "Scanning registry...");
    EXPECT_EQ(fakes::StyledLines(f.report), (Lines{
                                                "<2>",
                                                "<2>",
                                                "<2>Scanning registry",
                                                "<2>==============",
                                                "<1>suspicious keys found:",
                                                "<0>none",
                                            }));
    // More steps than the bar's maximum of 29 are expected. The position is 0 because the stage
    // resets it at the end, so the number of steps has to be read from its own counter.
    EXPECT_EQ(f.report.BarSteps, 42);
    EXPECT_EQ(f.report.BarPosition, 0);
    EXPECT_EQ(f.report.BarMax, 29);
}

// A part's name adds a line before the sub-heading, making the opening six lines long. The test
// therefore compares all lines, as StageLines() would cut off one too few.
TEST(RegistryStage, ARunOverOnePartNamesItAndCountsItsOwnFindings) {
    RegistryFixture f;
    f.reg.Create(RegRoot::CurrentUser, "Software\\Aureate");
    // Just the counter is raised; the entries themselves are not filled in, so this test must not
    // read Findings(). After the run the counter stands at 6, and the closing line must say 6 - 5
    // = 1.
    f.state.FindingCount = 5; // findings of earlier runs
    ScanRegistry(f.ctx, "User profile alice");
    EXPECT_EQ(fakes::StyledLines(f.report), (Lines{
                                                "<2>",
                                                "<2>",
                                                "<2>Scanning registry",
                                                "<2>==============",
                                                "<1>User profile alice",
                                                "<1>suspicious keys found:",
                                                "<3>Aureate:HKCU\\Software\\Aureate",
                                                "<3>", // before the shared-DLL warnings
                                                "<3>",
                                                "<3>WARNING:1 spyware key(s) found.",
                                            }));
}

// Back to 0 before the maximum of 29 (so a bar left full by the memory stage
// is not pulled to 29 first), a step per part of the sweep, 0 at the end.
TEST(RegistryStage, ProgressStartsFromZeroStepsPastTheMaximumAndIsResetAtTheEnd) {
    RegistryFixture f;
    f.report.BarMax = f.report.BarPosition = 100; // where the memory stage leaves it
    // Pairs of maximum and position, in the order in which the reporter was told of them.
    std::vector<std::pair<int, int>> told;
    // Notes the bar's state at each progress call, so that the order of the calls can be checked
    // and not just the final state. It is set before the scan, otherwise the first reset would be
    // lost.
    f.report.OnProgress = [&] { told.emplace_back(f.report.BarMax, f.report.BarPosition); };
    ScanRegistry(f.ctx);
    // Position first, maximum second. In the opposite order the first entry would be {29, 100}, a
    // position beyond the maximum.
    std::vector<std::pair<int, int>> expected = {{100, 0}, {29, 0}};
    // The position runs on from 29 to 42 without being held at the maximum. With the two entries
    // before and the one after, 45 calls are expected.
    for (int i = 1; i <= 42; ++i)
        expected.emplace_back(29, i);
    expected.emplace_back(29, 0);
    EXPECT_EQ(told, expected);
}

// The stage's rules from the one with the id first up to the one with the id
// end, not included.
void ApplyRules(RegistryStage& stage, std::string_view first, std::string_view end) {
    // Stays set from the rule named first until the one named end. For the ids a, b, c, d with
    // first b and end d it goes false, true, true, false, so b and c are applied. If first does
    // not occur in the order, nothing is applied and the step counts below fail; if end does not
    // occur, the rules run on to the last one.
    bool on = false;
    for (const Rule* rule : stage.Ctx.Rules.RegistryOrder()) {
        on = (on || rule->Id == first) && rule->Id != end;
        if (on)
            ApplyRegistryRule(stage, *rule);
    }
}
// The families' own keys, then the component registrations up to the user's
// Aureate key.
void ScanFamilyKeys(RegistryStage& stage) {
    // The end given here is the start of the next half, so the two halves meet without a gap or an
    // overlap. Move both ids together.
    ApplyRules(stage, "r.cydoor.machine", "r.aureate.interface-1c69a4d1");
}
// Stops before the first rule of the class sweep, so neither the sweep nor the shared-DLL rules
// count towards this half.
void ScanComponentRegistrations(RegistryStage& stage) {
    ApplyRules(stage, "r.aureate.interface-1c69a4d1", "s.aureate.adimage-dll");
}

// Splits the step count so that a wrong total can be traced to one half. On an empty registry the
// halves make 17 + 20 = 37 of the 42 steps, and with every optional key present 26 + 22 = 48 of
// the 53; both times 5 are left for the rest of the stage.
TEST(RegistryStage, StepCountsOfEachHalf) {
    struct Case {
        const char* What;
        // Plain function pointers suffice, as the lambdas in the table capture nothing.
        void (*Half)(RegistryStage&);
        void (*Setup)(fakes::FakeRegistryData&);
        int Steps;
    } cases[] = {
        {"family keys, nothing there", ScanFamilyKeys, [](fakes::FakeRegistryData&) {}, 17},
        {"family keys, the two Run keys and the user's Software key", ScanFamilyKeys,
         [](fakes::FakeRegistryData& r) {
             // The keys are created without values, because their presence alone costs a step.
             // These three raise the count from 17 to 20.
             r.Create(RegRoot::Users,
                      ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
             r.Create(LM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
             r.Create(RegRoot::CurrentUser, "Software");
         },
         20},
        {"family keys, also the Netscape keys and A8 to A11", ScanFamilyKeys,
         [](fakes::FakeRegistryData& r) {
             // The same three keys as in the case before, then two Netscape keys and four class
             // keys: 20 + 6 = 26.
             r.Create(RegRoot::Users,
                      ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
             r.Create(LM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
             r.Create(RegRoot::CurrentUser, "Software");
             r.Create(RegRoot::Users,
                      ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Shutdown");
             r.Create(RegRoot::Users,
                      ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Startup");
             for (const char* key :
                  {"Stub.CIEstub.1", "Stub.NetscapeStop", "Stub.NetscapeStop.1", "Aureate"})
                 r.Create(RegRoot::ClassesRoot, key);
         },
         26},
        {"components, nothing there", ScanComponentRegistrations, [](fakes::FakeRegistryData&) {},
         12 + 5 + 1 + 2},
        {"components, browser helper objects and Netscape starting", ScanComponentRegistrations,
         [](fakes::FakeRegistryData& r) {
             // Each of the two keys adds one step, taking the half from 20 to 22.
             r.Create(LM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser "
                          "Helper Objects");
             r.Create(RegRoot::ClassesRoot, "Netscape starting");
         },
         12 + 5 + 2 + 1 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RegistryFixture f;
        c.Setup(f.reg);
        // Built directly on the context so that just the chosen half runs, without the opening and
        // closing of ScanRegistry. The registry is planted beforehand.
        RegistryStage stage(f.ctx);
        c.Half(stage);
        EXPECT_EQ(f.report.BarSteps, c.Steps);
    }
}

TEST(RegistryStage, CountsOnlyItsOwnFindings) {
    RegistryFixture f;
    // Two process findings stand in the state before the stage starts. The closing line must say
    // 3, the number of keys planted below, and not 5.
    AddFinding(f.state, f.report, FamilyTimeSink, KindProcess, "", "C:\\WINDOWS\\tsadbot.exe", "");
    AddFinding(f.state, f.report, FamilyTimeSink, KindProcess, "", "C:\\WINDOWS\\tsad.dll", "");
    f.reg.Create(LM, "SOFTWARE\\Cydoor");
    f.reg.Create(LM, "SOFTWARE\\Comet");
    f.reg.Create(RegRoot::ClassesRoot, "Stub.CIEstub");
    f.Run();
    EXPECT_EQ(f.StageLines(), (Lines{
                                  "<3>Cydoor:HKLM\\Software\\Cydoor",
                                  "<3>CometCursor:HKLM\\Software\\Comet",
                                  "<3>Aureate:HKCR\\Stub.CIEstub",
                                  "<3>", // before the shared-DLL warnings, though there are none
                                  "<3>",
                                  "<3>WARNING:3 spyware key(s) found.",
                              }));
}

// The choice between "none" and a count depends on what the stage itself added, here 1 - 1 = 0,
// and not on the total in the state.
TEST(RegistryStage, EarlierFindingsAloneGiveNone) {
    RegistryFixture f;
    AddFinding(f.state, f.report, FamilyTimeSink, KindProcess, "", "C:\\WINDOWS\\tsadbot.exe", "");
    f.Run();
    EXPECT_EQ(f.StageLines(), Lines{"<0>none"});
}

// The empty line depends on findings recorded by the stage before the shared-DLL rules, not on
// lines written. An advertx class writes a red line but records nothing, so no empty line follows
// it and the closing count leaves it out: three red lines, but a count of 2.
TEST(RegistryStage, EmptyLineBeforeSharedDllWarningsOnlyAfterAFindingOfTheStage) {
    struct Case {
        const char* What;
        bool EarlierHit;
        bool AdvertxClass;
        Lines Expected;
    } cases[] = {
        {"shared-DLL hits only",
         false,
         false,
         {"<3>Warning : Adimage.dll is registered", "<3>Warning : comet.dll is registered", "<3>",
          "<3>WARNING:2 spyware key(s) found."}},
        {"after a key hit",
         true,
         false,
         {"<3>Cydoor:HKLM\\Software\\Cydoor", "<3>", "<3>Warning : Adimage.dll is registered",
          "<3>Warning : comet.dll is registered", "<3>", "<3>WARNING:3 spyware key(s) found."}},
        {"after a line that recorded nothing",
         false,
         true,
         {"<3>Aureate:{E} refers advertx.ocx", "<3>Warning : Adimage.dll is registered",
          "<3>Warning : comet.dll is registered", "<3>", "<3>WARNING:2 spyware key(s) found."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RegistryFixture f;
        if (c.EarlierHit)
            f.reg.Create(LM, "SOFTWARE\\Cydoor");
        if (c.AdvertxClass)
            f.reg.SetString(LM, "SOFTWARE\\Classes\\CLSID\\{E}\\InprocServer32", "",
                            "C:\\WINDOWS\\SYSTEM\\advertx.ocx");
        // Planted in the reverse of the expected order, with different counters. The warnings must
        // still come with Adimage.dll first, and a counter of 2 gives one warning just as 1 does.
        f.reg.SetInteger(LM, SharedDlls, "C:\\WINDOWS\\SYSTEM\\comet.dll", 1);
        f.reg.SetInteger(LM, SharedDlls, "C:\\WINDOWS\\SYSTEM\\Adimage.dll", 2);
        f.Run();
        EXPECT_EQ(f.StageLines(), c.Expected);
    }
}

} // namespace
} // namespace quorvex
