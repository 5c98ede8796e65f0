// quorvex-offline --clean, then --scan, then --restore, on the two planted
// installations: the whole log against its expected transcript, every
// change to the drive's files and to its hives against an expected list,
// the original hive files in the backup, a second scan that finds nothing,
// and a restore after which the files, the registry and the scan are as
// they were planted. Links lead out of the drive: what they lead to stays.
#include "core/Text.h"
#include "offline/support/DriveChanges.h"
#include "offline/support/HiveDamage.h"
#include "offline/support/PlantedCases.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace quorvex::offline::fixtures {
namespace {

// A backup is named by the time it was made.
std::string WithoutBackupNames(const std::string& text) {
    static const std::regex name(R"((Backup[\\/])\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d)");
    return std::regex_replace(WithoutDateAndTime(text), name, "$1<backup>");
}

class PlantedClean : public ::testing::TestWithParam<PlantedCase> {
  protected:
    void SetUp() override {
        FillOutside(outside);
        FixtureInstallation installation(drive, GetParam().Kind);
        GetParam().Plant(installation, outside);
        planted = FolderState(drive);
        plantedOutside = FolderState(outside);
    }
    std::string Expected(const char* what) const {
        return std::string(GetParam().Name) + "-" + what + ".txt";
    }

    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
    std::map<std::string, std::string> planted;
    std::map<std::string, std::string> plantedOutside;
};

TEST_P(PlantedClean, RemovesEveryFindingIntoABackupAndRestoresThePlantedState) {
    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    ExpectText(Expected("clean"), WithoutBackupNames(clean.Out), drive);

    const auto cleaned = FolderState(drive);
    ExpectText(Expected("clean-changes"),
               Changes(planted, cleaned) + Changes(RegistryState(planted), RegistryState(cleaned)),
               drive);
    EXPECT_EQ(FolderState(outside), plantedOutside) << "a link was followed";
    // Each hive the clean changed is in the backup as it was before.
    for (const auto& [path, bytes] : planted)
        if (bytes.starts_with("regf") && cleaned.at(path) != bytes) {
            // Kept under the name the installation gives it: "SOFTWARE" for "software".
            const std::string name = AsciiUpper(path.substr(path.find_last_of('/')));
            bool kept = false;
            for (const auto& [saved, savedBytes] : cleaned)
                kept |= saved.find("Quorvex/Backup/") != std::string::npos &&
                        AsciiUpper(saved).ends_with(name) && savedBytes == bytes;
            EXPECT_TRUE(kept) << path << " is not in the backup as it was";
        }

    OfflineRun rescan = RunQuorvexOffline({"--scan", drive});
    // A class the registry stage logs without recording it as a finding
    // stays, and is logged again.
    EXPECT_EQ(rescan.ExitCode, 0);
    ExpectText(Expected("rescan"), WithoutDateAndTime(rescan.Out), drive);

    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(restore.ExitCode, 0) << restore.Err;
    ExpectText(Expected("restore"), WithoutBackupNames(restore.Out), drive);
    ExpectText(std::string(GetParam().Name) + "-scan.err", restore.Err, drive);
    const auto restored = FolderState(drive);
    EXPECT_EQ(RegistryState(restored), RegistryState(planted));
    auto withoutHives = [](std::map<std::string, std::string> state) {
        std::erase_if(state, [](const auto& entry) { return entry.second.starts_with("regf"); });
        return state;
    };
    EXPECT_EQ(Changes(withoutHives(planted), withoutHives(WithoutBackups(restored))), "");

    OfflineRun scanAgain = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(scanAgain.ExitCode, 1);
    ExpectText(Expected("scan"), WithoutDateAndTime(scanAgain.Out), drive);
}

INSTANTIATE_TEST_SUITE_P(Installations, PlantedClean, PlantedCases(), PlantedCaseName);

} // namespace
} // namespace quorvex::offline::fixtures
