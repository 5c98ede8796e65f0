// Times the boot-drive stage of quorvex-offline on a generated drive of
// 200,000 files in 20,000 folders, against `find ROOT >/dev/null` on the
// same tree, in one run. Prints figures only; run by hand:
//   build/native/tests/bench_offline_boot_drive [ROUNDS]
// The tree is made in $TMPDIR (or /tmp) and removed at the end. With
// --ntfs (as root), the drive is an NTFS image mounted with ntfs-3g and
// holds 100,000 files in 10,000 folders.
#include "bench/BootDriveTiming.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/NtfsImage.h"
#include "offline/support/TempFolder.h"
#include "platform/offline/OfflineSystemServices.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace quorvex;

namespace {

// tops x 20 x 50 folders below Data\, 10 files in each; a known file and a
// cache folder in one of every 250.
void BuildTree(const std::string& root, int tops) {
    namespace fs = std::filesystem;
    for (int a = 0; a < tops; ++a)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 50; ++c) {
                const std::string folder = root + "/Data/a" + std::to_string(a) + "/b" +
                                           std::to_string(b) + "/folder " + std::to_string(c);
                fs::create_directories(folder);
                for (int f = 0; f < 10; ++f)
                    std::ofstream(folder + "/file" + std::to_string(f) + ".dat");
                if (c == 7 && b % 5 == 0) {
                    std::ofstream(folder + "/tsad.dll");
                    fs::create_directory(folder + "/Comet");
                }
            }
}

double TimeFind(const std::string& root) {
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "find '" + root + "' >/dev/null";
    if (std::system(command.c_str()) != 0)
        std::printf("find failed\n");
    return bench::SecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    const bool ntfs = argc > 1 && std::strcmp(argv[1], "--ntfs") == 0;
    const int rounds = argc > 1 + ntfs ? std::atoi(argv[1 + ntfs]) : 5;
    offline::fixtures::TempFolder folder;
    const std::string root = folder.Path() + "/drive";
    std::unique_ptr<offline::fixtures::NtfsImage> image;
    if (ntfs) {
        image = std::make_unique<offline::fixtures::NtfsImage>(root, 1024);
        if (!image->Mounted()) {
            std::printf("no NTFS image could be made and mounted with ntfs-3g\n");
            return 1;
        }
    }
    const int tops = ntfs ? 10 : 20;
    auto start = std::chrono::steady_clock::now();
    offline::fixtures::FixtureInstallation(root, offline::fixtures::WindowsKind::Windows10)
        .Commit();
    BuildTree(root, tops);
    std::printf("tree of %d files in %d folders made in %.1f s%s\n", tops * 10000, tops * 1000,
                bench::SecondsSince(start), ntfs ? ", on ntfs-3g" : "");

    offline::OpenedInstallation opened = offline::OpenInstallation(root);
    if (!opened.Found) {
        std::printf("%s\n", opened.Error.c_str());
        return 1;
    }
    offline::OfflineSystemServices system(*opened.Found);
    TimeFind(root); // the same warm cache for both
    std::vector<double> ratios;
    double bestStage = 1e300, bestFind = 1e300;
    for (int round = 1; round <= rounds; ++round) {
        bench::StageRun stage;
        bench::RunStage(system, stage);
        const double find = TimeFind(root);
        ratios.push_back(stage.Seconds / find);
        bestStage = std::min(bestStage, stage.Seconds);
        bestFind = std::min(bestFind, find);
        std::printf("round %d: stage %.3f s (%zu folders, %zu known files, %zu cache folders), "
                    "find %.3f s, ratio %.3f\n",
                    round, stage.Seconds, stage.State.FolderList.size(),
                    stage.State.FoundFileList.size(), stage.State.CacheFolderList.size(), find,
                    stage.Seconds / find);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("boot-drive stage / find: median of rounds %.3f, best times %.3f / %.3f s = %.3f "
                "(goal: at most 1.2)\n",
                ratios[ratios.size() / 2], bestStage, bestFind, bestStage / bestFind);
}
