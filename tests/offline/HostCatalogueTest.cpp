// quorvex-offline's catalogues come from this machine: checked, applied to
// a planted installation (found, named by their rules in the JSON and the
// backup, removed and put back), and refused, with nothing scanned, when
// someone but root may change the file or a folder on its way, or a link
// leads there. Each attack is a file or folder another user could have made
// so.
#include "engine/removal/Backup.h"
#include "offline/support/DriveChanges.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"
#include "platform/offline/HostCatalogueFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace quorvex::offline::fixtures {
namespace {

namespace fs = std::filesystem;

// Five lines: the catalogue, one family, and three rules of three kinds. The counts in the first
// test (3 rules, 1 new family) and the number 6 of the line appended there follow from them, so a
// line added here changes both.
const char* const SiteRules = "catalogue name=\"Site rules\" version=2027.1\n"
                              "family clicky name=Clicky\n"
                              "key clicky.vendor family=clicky root=HKLM "
                              "path=\"Software\\Clicky Media\"\n"
                              "file clicky.module family=clicky name=clickyhook.dll "
                              "label=\"Clicky file:\"\n"
                              "cache-folder clicky.cache family=clicky name=CLICKYADS "
                              "label=\"Clicky cache folder detected:\"\n";

// Shows up as a number in the expected refusals ("user 1000"), so the two must agree. Giving files
// to this user with chown needs root.
constexpr uid_t AnotherUser = 1000;

// Sets up a catalogue that is accepted and a Windows 10 drive with two things for it to find: a
// registry key and a DLL. The tests then change the catalogue or its folder. SetUp may run more
// than once in one test, so it must be able to build all of it again from nothing.
struct HostCatalogue : ::testing::Test {
    void SetUp() override {
        fs::create_directory(rules);
        // Set outright, so that the modes do not hang on the umask; 0755 here and 0644 for the
        // file leave writing to the owner alone.
        fs::permissions(rules, fs::perms(0755));
        std::ofstream(catalogue) << SiteRules;
        fs::permissions(catalogue, fs::perms(0644));
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.File("Program Files/Clicky/clickyhook.dll", "MZ clicky");
        // The machine's Software as the scan sees it on 64-bit Windows: its 32-bit view.
        ASSERT_TRUE(installation.Software().SetString("Wow6432Node\\Clicky Media", "Server",
                                                      "ads.clicky.example"));
        installation.Commit();
    }
    TempFolder folder;
    const fs::path rules = fs::path(folder.Path()) / "rules";
    const fs::path catalogue = rules / "site.rules";
    const std::string drive = folder.Path() + "/drive";
};

TEST_F(HostCatalogue, CheckRulesSaysWhatItHoldsOrWhatIsWrong) {
    OfflineRun good = RunQuorvexOffline({"--check-rules", catalogue.string()});
    EXPECT_EQ(good.ExitCode, 0) << good.Err;
    EXPECT_EQ(good.Out, "Site rules, version 2027.1 (" + catalogue.string() +
                            "): 3 rules, 1 new family.\r\n"
                            "  Clicky (clicky, new): key 1, file 1, cache-folder 1\r\n");
    std::ofstream(catalogue, std::ios::app) << "file clicky.bad family=clicky name=a\\b label=x\n";
    OfflineRun bad = RunQuorvexOffline({"--check-rules", catalogue.string()});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_EQ(bad.Out, "");
    EXPECT_EQ(bad.Err.rfind(catalogue.string() + ":6: field name is not a file name", 0), 0u)
        << bad.Err;
}

// Each finding of the added family, by its rule: in the JSON and in the
// backup's list of items.
struct AddedFinding {
    const char* Rule;
    const char* Kind;   // in the JSON
    const char* Origin; // in the backup
};
// The cache-folder rule has no line here, because SetUp plants nothing it could match. The
// registry origin is the path as the rule names it, without the Wow6432Node under which the key
// lies in the hive.
const AddedFinding AddedFindings[] = {
    {"clicky.vendor", "registry", "HKEY_LOCAL_MACHINE\\Software\\Clicky Media"},
    {"clicky.module", "file", "C:\\Program Files\\Clicky\\clickyhook.dll"},
};

// Checks that the JSON names the added catalogue and has exactly one finding for each rule in
// AddedFindings. outcome is null after a scan, which removes nothing, and the field is then not
// looked at. A failed ASSERT leaves only this helper, so the calling test goes on.
void ExpectAddedFamilyInJson(const std::string& file, const char* outcome) {
    SCOPED_TRACE(file);
    const nlohmann::json json = nlohmann::json::parse(FileBytes(file), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << FileBytes(file);
    EXPECT_EQ(json["catalogue"]["added"],
              nlohmann::json::parse(R"([{"name": "Site rules", "version": "2027.1"}])"));
    for (const AddedFinding& expected : AddedFindings) {
        SCOPED_TRACE(expected.Rule);
        int found = 0;
        for (const nlohmann::json& finding : json["findings"])
            if (finding["rule"] == expected.Rule) {
                ++found;
                EXPECT_EQ(finding["family"], "Clicky");
                EXPECT_EQ(finding["kind"], expected.Kind);
                if (outcome) {
                    EXPECT_EQ(finding["outcome"], outcome);
                }
            }
        EXPECT_EQ(found, 1) << json.dump(1);
    }
}

TEST_F(HostCatalogue, TheAddedFamilyIsFoundRemovedAndPutBackUnderItsRuleIds) {
    // A host catalogue as it must be: root's, written by root alone.
    struct stat file {};
    ASSERT_EQ(stat(catalogue.c_str(), &file), 0);
    ASSERT_EQ(file.st_uid, 0u) << "the test runs as root";
    ASSERT_EQ(file.st_mode & 0777, 0644u);

    const std::string scanJson = folder.Path() + "/scan.json";
    OfflineRun scan =
        RunQuorvexOffline({"--scan", "--rules", catalogue.string(), "--json", scanJson, drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
    EXPECT_NE(scan.Out.find("\r\n\r\nRules added: Site rules version 2027.1\r\n\r\nScanning "
                            "Memory\r\n"),
              std::string::npos)
        << scan.Out;
    for (const char* line : {"Clicky:HKLM\\Software\\Clicky Media\r\n",
                             "Clicky file:C:\\Program Files\\Clicky\\clickyhook.dll\r\n"})
        EXPECT_NE(scan.Out.find(line), std::string::npos) << line << scan.Out;
    ExpectAddedFamilyInJson(scanJson, nullptr);

    const std::string spyware = drive + "/Program Files/Clicky/clickyhook.dll";
    // Taken after the scan and before the clean. It is what the clean is compared with and what
    // the restore has to bring back, key for key.
    const auto planted = RegistryState(FolderState(drive));
    const std::string key = "Windows/System32/config/SOFTWARE::\\Wow6432Node\\Clicky Media";
    ASSERT_TRUE(planted.contains(key)) << "planted";

    const std::string cleanJson = folder.Path() + "/clean.json";
    OfflineRun clean =
        RunQuorvexOffline({"--clean", "--rules", catalogue.string(), "--json", cleanJson, drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    EXPECT_FALSE(fs::exists(spyware)) << "removed";
    const auto cleaned = RegistryState(FolderState(drive));
    // The whole list of differences has to be this one line, so a clean that removed any other key
    // fails here.
    EXPECT_EQ(Changes(planted, cleaned), "removed " + key + "\r\n");
    ExpectAddedFamilyInJson(cleanJson, "removed");

    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(drive + "/ProgramData/Quorvex/Backup"))
        backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    const std::string manifest = FileBytes((backups[0] / ManifestName).string());
    const auto items = ParseManifest(manifest);
    ASSERT_TRUE(items) << manifest;
    for (const AddedFinding& expected : AddedFindings) {
        SCOPED_TRACE(expected.Rule);
        const auto item = std::find_if(items->begin(), items->end(), [&](const BackupEntry& e) {
            return e.Origin == expected.Origin;
        });
        ASSERT_NE(item, items->end()) << manifest;
        EXPECT_EQ(item->Family, "Clicky");
        EXPECT_EQ(item->Rule, expected.Rule);
    }

    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(restore.ExitCode, 0) << restore.Err;
    EXPECT_EQ(FileBytes(spyware), "MZ clicky") << "put back";
    EXPECT_EQ(RegistryState(FolderState(drive)), planted) << "put back";
}

// Each case spoils one thing in a good setup and gives the reason expected, which is put between
// "is not used: " and the full stop. The folder cases leave the catalogue itself root's and at
// 0644, so the refusal can only come from the folder.
TEST_F(HostCatalogue, ACatalogueSomeoneButRootMayChangeIsRefusedAndNothingIsScanned) {
    const fs::path elsewhere = fs::path(folder.Path()) / "elsewhere";
    struct Case {
        const char* What;
        std::function<void()> Spoil;
        std::string Said;
    } cases[] = {
        {"a file anyone may write", [&] { fs::permissions(catalogue, fs::perms(0666)); },
         "the file may be written by anyone"},
        {"a file its group may write", [&] { fs::permissions(catalogue, fs::perms(0664)); },
         "the file may be written by its group"},
        {"a file of another user", [&] { ASSERT_EQ(chown(catalogue.c_str(), AnotherUser, 0), 0); },
         "the file belongs to user 1000, not to root"},
        {"a folder anyone may write", [&] { fs::permissions(rules, fs::perms(0777)); },
         "the folder " + rules.string() + " may be written by anyone"},
        {"a folder of another user", [&] { ASSERT_EQ(chown(rules.c_str(), AnotherUser, 0), 0); },
         "the folder " + rules.string() + " belongs to user 1000, not to root"},
        {"a link to a good catalogue",
         [&] {
             // The link leads to the same good file in the same folder, so being a link is all
             // that is wrong with it.
             fs::rename(catalogue, rules / "real.rules");
             fs::create_symlink(rules / "real.rules", catalogue);
         },
         "it is a link"},
        {"a folder link on the way",
         [&] {
             fs::rename(rules, elsewhere);
             fs::create_directory_symlink(elsewhere, rules);
         },
         "the folder " + rules.string() + " is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears what the case before left, or what the fixture's own SetUp made, so that it can
        // be built anew. remove_all takes a link away without following it, so elsewhere, where
        // one case moves the real folder, is on the list too.
        for (const fs::path& made : {fs::path(rules), elsewhere, fs::path(drive)})
            fs::remove_all(made);
        SetUp();
        c.Spoil();
        // A clean rather than a scan: had the run gone ahead, the DLL checked below would be gone.
        OfflineRun scan = RunQuorvexOffline({"--clean", "--rules", catalogue.string(), drive});
        EXPECT_EQ(scan.ExitCode, 2);
        EXPECT_EQ(scan.Out, "") << "nothing scanned";
        EXPECT_EQ(scan.Err.rfind("quorvex-offline: the catalogue " + catalogue.string() +
                                     " is not used: " + c.Said + ".\r\n",
                                 0),
                  0u)
            << scan.Err;
        EXPECT_NE(scan.Err.find("quorvex-offline: Nothing was scanned.\r\n"), std::string::npos);
        EXPECT_TRUE(fs::exists(drive + "/Program Files/Clicky/clickyhook.dll"));
    }
}

// What was checked is what is read: a folder swapped, once checked, for one
// holding a catalogue anyone may write does not lead the read there.
TEST_F(HostCatalogue, AFolderSwappedOnceCheckedKeepsTheCatalogueThatWasChecked) {
    const fs::path checked = fs::path(folder.Path()) / "checked";
    // The function given here moves the checked folder away and puts another at the same path. Had
    // the read gone by path again, it would give the Planted catalogue.
    const CatalogueFile read = ReadHostCatalogue(catalogue.string(), true, [&] {
        fs::rename(rules, checked);
        fs::create_directory(rules);
        std::ofstream(catalogue) << "catalogue name=Planted version=1\n";
        fs::permissions(catalogue, fs::perms(0666));
    });
    ASSERT_TRUE(read.Text) << read.Refusal;
    EXPECT_EQ(*read.Text, SiteRules);
}

TEST_F(HostCatalogue, AFolderWhereOthersMayOnlyAddTheirOwnIsFine) {
    // The sticky bit makes the difference to the 0777 refused above: others may add files, but
    // cannot rename or delete root's catalogue in it. Exit code 1 means the scan ran and found the
    // planted family.
    fs::permissions(rules, fs::perms(01777));
    OfflineRun scan = RunQuorvexOffline({"--scan", "--rules", catalogue.string(), drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
}

} // namespace
} // namespace quorvex::offline::fixtures
