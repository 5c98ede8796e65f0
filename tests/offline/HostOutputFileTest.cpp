// The report and the JSON that quorvex-offline writes on this machine, with
// another user's links in their way: a link at the file is replaced, a link
// on the way refuses the write, and a folder swapped for a link while the
// file is written keeps the file.
#include "platform/offline/HostOutputFile.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvex::offline::fixtures {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Put(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class HostOutputFile : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(stuff);
        fs::create_directories(outside);
        Put(victim, "[windows]\n");
    }
    TempFolder folder;
    const fs::path stuff = fs::path(folder.Path()) / "Stuff";
    const fs::path outside = fs::path(folder.Path()) / "windows";
    const fs::path victim = outside / "win.ini";
};

TEST_F(HostOutputFile, AFileLinkAtTheTargetIsReplacedAsAName) {
    const fs::path report = stuff / "report.txt";
    fs::create_symlink(victim, report);
    const ChangeResult written = WriteHostFile(report.string(), "scan log\n");
    EXPECT_EQ(written.Reason(), SurvivalReason::None);
    EXPECT_EQ(Content(victim), "[windows]\n");
    EXPECT_FALSE(fs::is_symlink(report));
    EXPECT_EQ(Content(report), "scan log\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(stuff), fs::directory_iterator()), 1)
        << "no new file left beside it";
}

TEST_F(HostOutputFile, AFolderLinkOnTheWayRefusesTheWriteAndIsNamed) {
    const fs::path linked = stuff / "rdir";
    fs::create_directory_symlink(outside, linked);
    for (const fs::path& file : {linked / "x.txt", linked / "win.ini"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(LinkedFolderOnHostPath(file.string()), linked.string());
        const ChangeResult written = WriteHostFile(file.string(), "scan log\n");
        EXPECT_EQ(written.Reason(), SurvivalReason::Other);
        EXPECT_EQ(written.Code(), SystemError::Errno(ENOTDIR)) << written.Text();
    }
    EXPECT_EQ(LinkedFolderOnHostPath((linked / "deeper" / "x.json").string()), linked.string());
    EXPECT_EQ(LinkedFolderOnHostPath((stuff / "x.txt").string()), "");
    EXPECT_EQ(Content(victim), "[windows]\n");
    EXPECT_FALSE(fs::exists(outside / "x.txt"));
}

TEST_F(HostOutputFile, AFolderSwappedForALinkWhileHeldKeepsTheFile) {
    const fs::path report = stuff / "report.txt";
    const fs::path aside = fs::path(folder.Path()) / "Stuff.aside";
    const ChangeResult written = WriteHostFile(report.string(), "scan log\n", [&] {
        fs::rename(stuff, aside);
        fs::create_directory_symlink(outside, stuff);
    });
    EXPECT_EQ(written.Reason(), SurvivalReason::None);
    EXPECT_EQ(Content(aside / "report.txt"), "scan log\n");
    EXPECT_FALSE(fs::exists(outside / "report.txt"));
    EXPECT_EQ(Content(victim), "[windows]\n");
}

} // namespace
} // namespace quorvex::offline::fixtures
