// quorvex-offline --scan on the two planted installations: the whole log
// against its expected transcript, the exit code, the report file, the
// warnings, and a drive left exactly as it was.
#include "offline/support/PlantedCases.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

namespace quorvex::offline::fixtures {
namespace {

class PlantedScan : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedScan, PrintsTheExpectedTranscriptAndChangesNothing) {
    const PlantedCase& c = GetParam();
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
    FillOutside(outside);
    FixtureInstallation installation(drive, c.Kind);
    c.Plant(installation, outside);
    const auto before = FolderState(folder.Path());
    const std::string report = folder.Path() + "/report.txt";

    OfflineRun run = RunQuorvexOffline({"--scan", "--report", report, drive});

    EXPECT_EQ(run.ExitCode, 1);
    ExpectText(std::string(c.Name) + "-scan.txt", WithoutDateAndTime(run.Out), drive);
    ExpectText(std::string(c.Name) + "-scan.err", run.Err, drive);

    EXPECT_EQ(FileBytes(report), run.Out) << "the report file differs from the log";
    auto after = FolderState(folder.Path());
    after.erase("report.txt");
    EXPECT_EQ(after, before) << "the scan changed the drive";
}

INSTANTIATE_TEST_SUITE_P(Installations, PlantedScan, PlantedCases(), PlantedCaseName);

} // namespace
} // namespace quorvex::offline::fixtures
