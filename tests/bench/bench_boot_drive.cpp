// Times the boot-drive stage against a bare walk that lists every folder once
// with the same find-first calls, on a synthetic fake drive. Prints figures
// only; run by hand.
#include "fakes/FakeSystem.h"
#include "scan/BootDrive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace quorvex;

namespace {

// 20 x 20 x 50 = 20,000 folders below C:\tree, 5 files in each; a few known
// files and cache folders among them.
void BuildTree(fakes::FakeSystem& sys, int& folders, int& files) {
    folders = files = 0;
    sys.Files.AddFolder("C:\\WINDOWS\\amc");
    for (int a = 0; a < 20; ++a)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 50; ++c) {
                const std::string folder = "C:\\tree\\a" + std::to_string(a) + "\\b" +
                                           std::to_string(b) + "\\folder " + std::to_string(c);
                sys.Files.AddFolder(folder);
                ++folders;
                for (int f = 0; f < 5; ++f, ++files)
                    sys.Files.AddFile(folder + "\\file" + std::to_string(f) + ".dat");
                if (c == 7 && b % 5 == 0) {
                    sys.Files.AddFile(folder + "\\tsad.dll");
                    sys.Files.AddFolder(folder + "\\Comet");
                    ++files, ++folders;
                }
            }
}

void BareWalk(SystemServices& system, const std::string& folder) {
    FindData entry;
    auto find = system.FindFirst(folder + "\\*.*", entry);
    if (!find)
        return;
    do {
        if ((entry.Attributes & AttrDirectory) && !(entry.Attributes & AttrReparsePoint) &&
            entry.Name != "." && entry.Name != "..")
            BareWalk(system, folder + "\\" + entry.Name);
    } while (find->Next(entry));
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main() {
    fakes::FakeSystem sys;
    int folders = 0, files = 0;
    const auto buildStart = std::chrono::steady_clock::now();
    BuildTree(sys, folders, files);
    std::printf("fake drive: %d folders, %d files below C:\\tree (built in %.2f s)\n", folders,
                files, Seconds(std::chrono::steady_clock::now() - buildStart));

    std::vector<double> ratios;
    for (int round = 1; round <= 3; ++round) {
        ProgramState state;
        state.WindowsDir = sys.WindowsDir;
        ui::RichLog log(nullptr, "Flatmemo1");
        ui::ShadowLabel label2(nullptr, "label2");
        ui::Gauge gau1(nullptr, "gau1");
        ui::Label Label17(nullptr, "Label17");
        ScanContext ctx{state, sys, {log, label2, gau1, Label17}};

        sys.Files.FindFirstCalls = 0;
        auto start = std::chrono::steady_clock::now();
        ScanBootDrive(ctx);
        const double stage = Seconds(std::chrono::steady_clock::now() - start);
        const int stageListings = sys.Files.FindFirstCalls;

        sys.Files.FindFirstCalls = 0;
        start = std::chrono::steady_clock::now();
        BareWalk(sys, "C:");
        const double bare = Seconds(std::chrono::steady_clock::now() - start);

        ratios.push_back(stage / bare);
        std::printf("round %d: stage %.3f s (%d listings, %zu folders, %d findings), bare walk "
                    "%.3f s (%d listings), ratio %.3f\n",
                    round, stage, stageListings, state.FolderList.size(), state.SpywareCount, bare,
                    sys.Files.FindFirstCalls, stage / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("median ratio stage / bare walk: %.3f\n", ratios[ratios.size() / 2]);
}
