// Times the boot-drive stage against a bare walk of the same fake drive.
// Prints figures only; run by hand.
#include "bench/BootDriveTiming.h"
#include "fakes/FakeSystem.h"

using namespace quorvex;

// 20 x 20 x 50 = 20,000 folders below C:\tree, 5 files in each; a known file
// and a cache folder in 80 of them.
static void BuildTree(fakes::FakeSystem& sys) {
    sys.Files.AddFolder("C:\\WINDOWS\\amc");
    for (int a = 0; a < 20; ++a)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 50; ++c) {
                const std::string folder = "C:\\tree\\a" + std::to_string(a) + "\\b" +
                                           std::to_string(b) + "\\folder " + std::to_string(c);
                sys.Files.AddFolder(folder);
                for (int f = 0; f < 5; ++f)
                    sys.Files.AddFile(folder + "\\file" + std::to_string(f) + ".dat");
                if (c == 7 && b % 5 == 0) {
                    sys.Files.AddFile(folder + "\\tsad.dll");
                    sys.Files.AddFolder(folder + "\\Comet");
                }
            }
}

int main() {
    fakes::FakeSystem sys;
    const auto start = std::chrono::steady_clock::now();
    BuildTree(sys);
    std::printf("fake drive built in %.2f s\n", bench::SecondsSince(start));
    bench::CompareStageWithBareWalk(sys, 5);
}
