// quorvex.exe's --rules and --check-rules against the fakes: a catalogue
// checked, a made-up family it adds found by the scan, a bad catalogue or
// one that other users may change refused with nothing scanned.
#include "engine/core/SecurityDescriptor.h"
#include "fakes/FakeSystem.h"
#include "programs/quorvex/CommandLine.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Args = std::vector<std::string>;

// Runs the command line headless against a fake system to test how rule catalogues from outside
// the program are checked, used or refused. A Machine holds one fake computer with a valid
// catalogue and a file that its added family matches; Run parses the arguments, runs them and
// collects the output in out and err. Tests change files, descriptors or attributes first, then
// run, then read the exit code and the text. That the matching file is still there afterwards
// shows that a refused run cleaned nothing.
const char* const SiteRules = "catalogue name=\"Site rules\" version=2027.1\n"
                              "family clicky name=Clicky\n"
                              "process clicky.agent family=clicky name=clickyagent.exe\n"
                              "file clicky.module family=clicky name=clickyhook.dll "
                              "label=\"Clicky file:\"\n"
                              "file clicky.module2 family=clicky name=clickyhook2.dll "
                              "label=\"Clicky file:\"\n"
                              "file site.tsad2 family=timesink name=tsad2.dll "
                              "label=\"Conducent/Timesink file:\"\n";

const std::string Catalogue = "C:\\Admin\\site.rules";
const std::string Spyware = "C:\\Program Files\\Clicky\\clickyhook.dll";

struct Machine {
    fakes::FakeSystem sys;
    std::string out, err;
    // The first and third writers both append to out, the second to err, so out holds the text of
    // two channels in the order it was written. Nothing clears either string between runs on one
    // Machine.
    Console console{[this](std::string_view t) { out += t; },
                    [this](std::string_view t) { err += t; },
                    [this](std::string_view t) { out += t; }};

    int Run(Args args) {
        ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_TRUE(parsed.Line) << parsed.Error;
        return RunHeadless(*parsed.Line, sys, console);
    }
    Machine() {
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
        sys.Files.AddFile(Catalogue).Content = SiteRules;
        sys.Files.AddFile(Spyware);
    }
    // Starts from the private folder descriptor and adds one allow entry for Everyone, so a
    // refusal can be put down to that entry alone. Static, because the captureless lambdas of the
    // cases below call it without a Machine.
    static std::string LettingOthersChange() {
        SecurityDescriptor descriptor = PrivateFolderDescriptor();
        descriptor.Dacl.push_back({AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)});
        return FormatSecurityDescriptor(descriptor);
    }
};

TEST(RulesOption, CheckRulesSaysWhatTheCatalogueHoldsPerFamilyAndKind) {
    Machine m;
    EXPECT_EQ(m.Run({"--check-rules", Catalogue}), ExitNothingFound);
    // The 4 rules are one process and three files; the timesink one adds to a family the catalogue
    // does not declare, so only Clicky counts as new.
    EXPECT_EQ(m.out,
              "Site rules, version 2027.1 (C:\\Admin\\site.rules): 4 rules, 1 new family.\r\n"
              "  TimeSink (timesink): file 1\r\n"
              "  Clicky (clicky, new): process 1, file 2\r\n");
    EXPECT_EQ(m.err, "");
    EXPECT_NE(m.sys.Files.Find(Spyware), nullptr);
}

TEST(RulesOption, CheckRulesGivesEachErrorWithItsLineAndExitsWithTwo) {
    Machine m;
    m.sys.Files.AddFile("C:\\Admin\\bad.rules").Content =
        "catalogue name=Bad version=1\n"
        "procss bad.one family=timesink name=x.exe\n"
        "file p.timesink.tsadbot family=timesink name=x.dll label=x\n";
    EXPECT_EQ(m.Run({"--check-rules", "C:\\Admin\\bad.rules"}), ExitFailure);
    EXPECT_EQ(m.out, "");
    EXPECT_EQ(m.err, "C:\\Admin\\bad.rules:2: unknown kind procss\r\n"
                     "C:\\Admin\\bad.rules:3: duplicate id p.timesink.tsadbot (a rule of a "
                     "catalogue read before)\r\n"
                     "The catalogue C:\\Admin\\bad.rules is refused whole: nothing of it is "
                     "used.\r\n");
    EXPECT_EQ(m.Run({"--check-rules", "C:\\Admin\\none.rules"}), ExitFailure);
    // err still holds the text of the first run, so this looks for the message inside it rather
    // than comparing the whole.
    EXPECT_NE(m.err.find("The catalogue C:\\Admin\\none.rules cannot be read: it does not exist."),
              std::string::npos);
}

TEST(RulesOption, TheScanAppliesTheAddedFamilyAndTheLogNamesTheCatalogue) {
    Machine m;
    EXPECT_EQ(m.Run({"--scan", "--rules", Catalogue}), ExitFound);
    EXPECT_NE(m.out.find(" at 19:30:05\r\n\r\nRules added: Site rules version 2027.1\r\n\r\n"
                         "Scanning Memory\r\n"),
              std::string::npos);
    EXPECT_NE(m.out.find("Clicky file:" + Spyware + "\r\n"), std::string::npos);
    EXPECT_EQ(m.err, "");
}

TEST(RulesOption, ABadOrUntrustedCatalogueStopsTheRunBeforeItScans) {
    struct Case {
        const char* What;
        void (*Spoil)(fakes::FakeSystem&);
        std::string Said;
    } cases[] = {
        {"a catalogue with an error",
         [](fakes::FakeSystem& sys) { sys.Files.Find(Catalogue)->Content += "file x\n"; },
         "C:\\Admin\\site.rules:7: missing field family\r\n"},
        {"a catalogue others may change",
         [](fakes::FakeSystem& sys) {
             sys.Files.Find(Catalogue)->Descriptor = Machine::LettingOthersChange();
         },
         "The catalogue C:\\Admin\\site.rules is not used: the file lets Everyone (S-1-1-0) "
         "change it.\r\n"},
        {"a catalogue in a folder others may change",
         [](fakes::FakeSystem& sys) {
             sys.Files.Find("C:\\Admin")->Descriptor = Machine::LettingOthersChange();
         },
         "The catalogue C:\\Admin\\site.rules is not used: the folder C:\\Admin lets Everyone "
         "(S-1-1-0) change it.\r\n"},
        {"a catalogue behind a folder link",
         [](fakes::FakeSystem& sys) {
             sys.Files.Find("C:\\Admin")->Attributes |= AttrReparsePoint;
         },
         "The catalogue C:\\Admin\\site.rules is not used: the folder C:\\Admin is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Machine m;
        c.Spoil(m.sys);
        // --clean rather than --scan, so that a run that went on despite the refusal could show up
        // as a missing clickyhook.dll.
        EXPECT_EQ(m.Run({"--clean", "--rules", Catalogue}), ExitFailure);
        EXPECT_EQ(m.out, "") << "nothing scanned";
        EXPECT_EQ(m.err.rfind(c.Said, 0), 0u) << m.err;
        EXPECT_NE(m.err.find("Nothing was scanned.\r\n"), std::string::npos) << m.err;
        EXPECT_NE(m.sys.Files.Find(Spyware), nullptr);
    }
}

// How a fleet hands its rules out: every "*.rules" file of the Rules folder
// beside the backups is added to every scan, under the same trust rule.
TEST(RulesOption, TheRulesFolderBesideTheBackupsAddsItsCatalogues) {
    const std::string folder = "C:\\ProgramData\\Quorvex\\Rules";
    Machine m;
    // The upper-case extension must still count as a catalogue, while notes.txt must be passed
    // over: read as a catalogue, its text would be an error and stop the run.
    m.sys.Files.AddFile(folder + "\\site.RULES").Content = SiteRules;
    m.sys.Files.AddFile(folder + "\\notes.txt").Content = "not a catalogue";
    EXPECT_EQ(m.Run({"--scan"}), ExitFound);
    EXPECT_NE(m.out.find("\r\nRules added: Site rules version 2027.1\r\n\r\n"), std::string::npos);
    EXPECT_NE(m.out.find("Clicky file:" + Spyware + "\r\n"), std::string::npos);

    Machine planted;
    // One good catalogue does not save the run: the planted one beside it makes the whole run fail
    // before it scans.
    planted.sys.Files.AddFile(folder + "\\site.rules").Content = SiteRules;
    planted.sys.Files.AddFile(folder + "\\planted.rules").Descriptor =
        Machine::LettingOthersChange();
    EXPECT_EQ(planted.Run({"--clean"}), ExitFailure);
    EXPECT_EQ(planted.out, "");
    EXPECT_EQ(planted.err.rfind("The catalogue " + folder +
                                    "\\planted.rules is not used: the file lets Everyone "
                                    "(S-1-1-0) change it.\r\n",
                                0),
              0u)
        << planted.err;
    EXPECT_NE(planted.sys.Files.Find(Spyware), nullptr);

    // Behind a link nothing is read, and nobody can tell whether a catalogue
    // is there: said, and the scan runs with the built-in rules.
    Machine linked;
    linked.sys.Files.AddFile(folder + "\\site.rules").Content = SiteRules;
    linked.sys.Files.Find("C:\\ProgramData\\Quorvex")->Attributes |= AttrReparsePoint;
    // clickyhook.dll is on this drive, but the rule for it is in the catalogue behind the link, so
    // nothing is found. With --rules, a linked folder ends the run instead.
    EXPECT_EQ(linked.Run({"--scan"}), ExitNothingFound);
    EXPECT_EQ(linked.err, "The catalogues of " + folder +
                              " are not read: the folder C:\\ProgramData\\Quorvex is a link. "
                              "Delete the link, then make the folder anew, open to SYSTEM and "
                              "the Administrators only.\r\n");
    EXPECT_EQ(linked.out.find("Rules added"), std::string::npos);
}

} // namespace
} // namespace quorvex
