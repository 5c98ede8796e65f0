// quorvex-offline --clean, then --scan, then --restore, on the two planted
// installations: the whole log against its expected transcript, every
// change to the drive's files and to its hives against an expected list,
// the original hive files in the backup, a second scan that finds nothing,
// and a restore after which the files, the registry and the scan are as
// they were planted. Links lead out of the drive: what they lead to stays.
// The same on a folder tree and on an NTFS image mounted with ntfs-3g.
#include "engine/core/Text.h"
#include "offline/support/DriveChanges.h"
#include "offline/support/HiveDamage.h"
#include "offline/support/NtfsImage.h"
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
        if (!DriveReady())
            GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
        FillOutside(outside);
        FixtureInstallation installation(drive, GetParam().Kind);
        GetParam().Plant(installation, outside);
        planted = FolderState(drive);
        plantedOutside = FolderState(outside);
    }
    std::string Expected(const char* what) const {
        return std::string(GetParam().Name) + "-" + what + ".txt";
    }
    virtual bool DriveReady() const { return true; }
    // NTFS keeps Windows permissions: the note that a drive keeps none is not given there.
    virtual bool KeepsPermissions() const { return false; }
    void ExpectTextOnDrive(const std::string& expectedFile, const std::string& actual) const;
    void CleanScanAndRestore();

    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
    std::map<std::string, std::string> planted;
    std::map<std::string, std::string> plantedOutside;
};

// The drive on a freshly made NTFS image, mounted before anything is planted.
class PlantedCleanOnNtfs : public PlantedClean {
  protected:
    bool DriveReady() const override { return ntfs.Mounted(); }
    bool KeepsPermissions() const override { return true; }

    NtfsImage ntfs{drive};
};

void PlantedClean::ExpectTextOnDrive(const std::string& expectedFile,
                                     const std::string& actual) const {
    if (!KeepsPermissions())
        return ExpectText(expectedFile, actual, drive);
    const std::string note = "This drive keeps no Windows permissions: backup folders cannot be "
                             "made private, and their permissions are not checked.\r\n";
    std::string expected = ExpectedText(expectedFile, drive);
    for (const std::string& line : {"\r\n" + note, note})
        if (const std::size_t at = expected.find(line); at != std::string::npos)
            expected.erase(at, line.size());
    EXPECT_EQ(actual, expected) << expectedFile;
}

void PlantedClean::CleanScanAndRestore() {
    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    ExpectTextOnDrive(Expected("clean"), WithoutBackupNames(clean.Out));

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
    ExpectTextOnDrive(Expected("restore"), WithoutBackupNames(restore.Out));
    ExpectText(std::string(GetParam().Name) + "-restore.err", restore.Err, drive);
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

TEST_P(PlantedClean, RemovesEveryFindingIntoABackupAndRestoresThePlantedState) {
    CleanScanAndRestore();
}

TEST_P(PlantedCleanOnNtfs, RemovesEveryFindingIntoABackupAndRestoresThePlantedState) {
    CleanScanAndRestore();
}

INSTANTIATE_TEST_SUITE_P(Installations, PlantedClean, PlantedCases(), PlantedCaseName);
INSTANTIATE_TEST_SUITE_P(Installations, PlantedCleanOnNtfs, PlantedCases(), PlantedCaseName);

} // namespace
} // namespace quorvex::offline::fixtures
