#include "commandline/JsonReport.h"
#include "engine/rules/BuiltinCatalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace quorvex {
namespace {

using Json = nlohmann::json;

struct JsonReportTest : ::testing::Test {
    ProgramState state;
    RunFacts run{"WORKSTATION-7", {2026, 1, 2, 3, 4, 5}, {2026, 12, 13, 23, 59, 59}, 1, false};

    void Add(std::uint8_t kind, std::string family, std::string root, std::string path,
             std::string value = "", std::string rule = "") {
        state.Findings[static_cast<std::size_t>(++state.FindingCount)] = {
            kind,
            std::move(family),
            std::move(root),
            std::move(path),
            std::move(value),
            std::move(rule),
        };
    }
    Json Document() { return Json::parse(FindingsJson(state, run)); }
};

TEST_F(JsonReportTest, TellsTheRunAndEachFindingInTableOrder) {
    Add(KindProcess, "Aureate", "", "htmdeng.exe", "", "p.aureate.htmdeng");
    Add(KindRegistry, "Aureate", "HKEY_Classes_root", "Stub.CIEstub", "", "r.aureate.ciestub");
    Add(KindRegistry, "TimeSink", "HKEY_LOCAL_MACHINE",
        "Software\\microsoft\\windows\\currentversion\\run", "TimeSink Ad Client",
        "r.timesink.run");
    Add(KindFolder, "Cydoor", "", "C:\\ADCACHE", "", "c.cydoor.adcache");
    Add(KindFile, "CometCursor", "", "C:\\Program Files\\Mixed\\CMET3260.DLL", "",
        "f.cometcursor.cmet3260-dll");
    const std::string text = FindingsJson(state, run);
    ASSERT_EQ(text.back(), '\n');
    const Json doc = Json::parse(text);

    EXPECT_EQ(doc["program"], "Quorvex");
    EXPECT_FALSE(doc["version"].get<std::string>().empty());
    EXPECT_EQ(doc["machine"], "WORKSTATION-7");
    EXPECT_EQ(doc["started"], "2026-01-02T03:04:05Z");
    EXPECT_EQ(doc["finished"], "2026-12-13T23:59:59Z");
    EXPECT_EQ(doc["exitCode"], 1);
    EXPECT_EQ(doc["clean"], false);
    EXPECT_FALSE(doc.contains("backupFolder"));
    const Json expected = Json::parse(R"([
        {"family": "Aureate", "rule": "p.aureate.htmdeng", "kind": "process", "rootKey": "",
         "path": "htmdeng.exe", "valueName": ""},
        {"family": "Aureate", "rule": "r.aureate.ciestub", "kind": "registry",
         "rootKey": "HKEY_CLASSES_ROOT", "path": "Stub.CIEstub", "valueName": ""},
        {"family": "TimeSink", "rule": "r.timesink.run", "kind": "registry",
         "rootKey": "HKEY_LOCAL_MACHINE", "path": "Software\\microsoft\\windows\\currentversion\\run",
         "valueName": "TimeSink Ad Client"},
        {"family": "Cydoor", "rule": "c.cydoor.adcache", "kind": "folder", "rootKey": "",
         "path": "C:\\ADCACHE", "valueName": ""},
        {"family": "CometCursor", "rule": "f.cometcursor.cmet3260-dll", "kind": "file",
         "rootKey": "", "path": "C:\\Program Files\\Mixed\\CMET3260.DLL", "valueName": ""}
    ])");
    EXPECT_EQ(doc["findings"], expected);
}

// The catalogue is named as its header names it, with every rule line of
// the built-in file counted.
TEST_F(JsonReportTest, NamesTheBuiltInCatalogueWithItsRuleCount) {
    std::size_t ruleLines = 0;
    std::istringstream lines{std::string(BuiltinRulesText)};
    for (std::string line, word; std::getline(lines, line);)
        if (std::istringstream(line) >> word && word[0] != '#' && word != "catalogue" &&
            word != "family")
            ++ruleLines;
    ASSERT_GT(ruleLines, 100u);
    EXPECT_EQ(Document()["catalogue"],
              Json({{"name", "Quorvex built-in"}, {"version", "1"}, {"rules", ruleLines}}));
}

// With an administrator's catalogue the rule count is of every rule the
// scan applied, and the added catalogue is named.
TEST_F(JsonReportTest, NamesTheAddedCataloguesAndCountsTheirRules) {
    CombinedCatalogue combined;
    ASSERT_EQ(combined.Add("catalogue name=\"Site rules\" version=3\n"
                           "family clicky name=Clicky\n"
                           "file site.clicky family=clicky name=clicky.dll label=\"Clicky:\"\n",
                           "site.rules"),
              std::vector<std::string>{});
    const ScanRules rules(combined);
    const Json doc = Json::parse(FindingsJson(state, run, rules));
    EXPECT_EQ(doc["catalogue"],
              Json({{"name", "Quorvex built-in"},
                    {"version", "1"},
                    {"rules", BuiltinCatalogue().Rules.size() + 1},
                    {"added", Json::array({{{"name", "Site rules"}, {"version", "3"}}})}}));
}

TEST_F(JsonReportTest, NoFindingsIsAnEmptyList) {
    run.ExitCode = 0;
    EXPECT_EQ(Document()["findings"], Json::array());
}

TEST_F(JsonReportTest, NamesComeBackUnchangedWhateverCharactersTheyHold) {
    const std::string names[] = {
        "C:\\Program Files\\Snow \xE2\x98\x83 \xE9\x9B\xAA\\tsad.dll", // outside any ANSI code page
        "software\\classes\\Clsid\\{Quote\"d\\Class}",                 // a quote and backslashes
        "C:\\Tab\there\\\x01\x1F ctrl\\amcis.dll",                     // control characters
        "C:\\\xF0\x9F\x98\x80 emoji\\cd_swf.dll",                      // beyond 16 bits
    };
    for (const std::string& name : names)
        Add(KindFile, "Aureate", "", name, name);
    const std::string text = FindingsJson(state, run);
    EXPECT_NE(text.find(R"({Quote\"d\\Class})"), std::string::npos) << "escaped, not raw";
    EXPECT_NE(text.find(R"(Tab\there\\\u0001\u001f)"), std::string::npos);
    const Json doc = Json::parse(text);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(doc["findings"][i]["path"], names[i]);
        EXPECT_EQ(doc["findings"][i]["valueName"], names[i]);
    }
}

TEST_F(JsonReportTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    Add(KindFile, "Aureate", "", "C:\\bad\xFF\xC3name\\amcis.dll");
    run.Machine = "HOST\xE9";
    std::string text;
    ASSERT_NO_THROW(text = FindingsJson(state, run));
    const Json doc = Json::parse(text); // throws on invalid UTF-8
    EXPECT_EQ(doc["findings"][0]["path"], "C:\\bad\xEF\xBF\xBD\xEF\xBF\xBDname\\amcis.dll");
    EXPECT_EQ(doc["machine"], "HOST\xEF\xBF\xBD");
}

TEST_F(JsonReportTest, AfterARemovalEachFindingTellsWhatBecameOfIt) {
    for (const char* path :
         {"C:\\a.dll", "C:\\b.dll", "C:\\c.dll", "C:\\d.dll", "C:\\e.dll", "C:\\f.dll"})
        Add(KindFile, "Aureate", "", path);
    state.LastRemoval.Ran = true;
    state.LastRemoval.BackupFolder = "C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19-30-05";
    state.LastRemoval.Outcomes = {
        {3, RemovalFate::Survived, false, SurvivalReason::InUse},
        {1, RemovalFate::Removed, true, SurvivalReason::None},
        {2, RemovalFate::RemovedAtRestart, true, SurvivalReason::None},
        {5, RemovalFate::Survived, true, SurvivalReason::PathTooLong},
        {6, RemovalFate::Survived, false, SurvivalReason::Other, SystemError::Win32(1234)},
    };
    run.Clean = true;
    run.ExitCode = 3;
    const Json doc = Json::parse(FindingsJson(state, run));
    EXPECT_EQ(doc["clean"], true);
    EXPECT_EQ(doc["exitCode"], 3);
    EXPECT_EQ(doc["backupFolder"], state.LastRemoval.BackupFolder);
    struct Expected {
        const char* outcome; // nullptr: none
        bool saved;
        const char* reason; // nullptr: none
    } expected[] = {
        {"removed", true, nullptr},
        {"scheduled-for-restart", true, nullptr},
        {"survived", false, "in use"},
        {nullptr, false, nullptr}, // not in the removal
        {"survived", true, "path too long for this system"},
        {"survived", false, "not removed: error 1234"},
    };
    ASSERT_EQ(doc["findings"].size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Json& finding = doc["findings"][i];
        SCOPED_TRACE(finding.dump());
        if (!expected[i].outcome) {
            EXPECT_FALSE(finding.contains("outcome"));
            EXPECT_FALSE(finding.contains("saved"));
            continue;
        }
        EXPECT_EQ(finding["outcome"], expected[i].outcome);
        EXPECT_EQ(finding["saved"], expected[i].saved);
        if (expected[i].reason)
            EXPECT_EQ(finding["reason"], expected[i].reason);
        else
            EXPECT_FALSE(finding.contains("reason"));
    }
}

TEST_F(JsonReportTest, AnInstallationScannedOfflineIsNamedAndSoIsEachFindingsProfile) {
    Add(KindRegistry, "Cydoor", "HKEY_USERS", ".default\\software\\Cydoor");
    Add(KindRegistry, "TimeSink", "HKEY_USERS", "S-1-5-21-7-1003\\Software\\TimeSink, Inc.");
    Add(KindRegistry, "CometCursor", "HKEY_USERS", "S-1-5-21-7-1004_Classes\\CometCursor.x");
    EXPECT_FALSE(Document().contains("installation")) << "quorvex.exe names none";
    const ScannedInstallation installation{
        "Windows 10 Pro 10.0.19045",
        "/mnt/win",
        {{2, {"alice", "S-1-5-21-7-1003"}}, {3, {"bob", "S-1-5-21-7-1004"}}}};
    const Json doc = Json::parse(FindingsJson(state, run, BuiltinScanRules(), &installation));
    EXPECT_EQ(
        doc["installation"],
        Json::parse(R"({"windowsVersion": "Windows 10 Pro 10.0.19045", "root": "/mnt/win"})"));
    EXPECT_FALSE(doc["findings"][0].contains("profile"));
    EXPECT_EQ(doc["findings"][1]["profile"],
              Json::parse(R"({"name": "alice", "sid": "S-1-5-21-7-1003"})"));
    EXPECT_EQ(doc["findings"][2]["profile"],
              Json::parse(R"({"name": "bob", "sid": "S-1-5-21-7-1004"})"));
}

} // namespace
} // namespace quorvex
