#pragma once
// Timing of the boot-drive stage against a bare walk of the same drive, for
// the benchmarks: the bare walk lists every folder once with the same
// find-first calls and does nothing else.
#include "engine/core/Text.h"
#include "engine/scan/BootDrive.h"
#include "fakes/FakeDesktop.h"
#include "fakes/ScanPageControls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvex::bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void BareWalk(SystemServices& system, const std::string& folder) {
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

struct StageRun {
    double Seconds = 0;
    ProgramState State; // what the stage left
};

// The stage as the scan sequence runs it, with controls that have no window.
inline void RunStage(SystemServices& system, StageRun& run,
                     const ScanRules& rules = BuiltinScanRules()) {
    run.State.WindowsDir = system.WindowsDirectory();
    fakes::ScanPageControls page;
    fakes::FakeDesktop desktop;
    ScanContext ctx{run.State, system, system, system, system, page.Reporter(run.State, desktop),
                    rules};
    const auto start = std::chrono::steady_clock::now();
    ScanBootDrive(ctx);
    run.Seconds = SecondsSince(start);
}

// Rounds of stage then bare walk; prints each, the median of the rounds'
// ratios and the ratio of the best times (the least disturbed by other load).
inline void CompareStageWithBareWalk(SystemServices& system, int rounds,
                                     const ScanRules& rules = BuiltinScanRules()) {
    const std::string drive = ExtractFileDrive(system.WindowsDirectory());
    std::vector<double> ratios;
    double bestStage = 1e300, bestBare = 1e300;
    for (int round = 1; round <= rounds; ++round) {
        StageRun stage;
        RunStage(system, stage, rules);
        const auto start = std::chrono::steady_clock::now();
        BareWalk(system, drive);
        const double bare = SecondsSince(start);
        ratios.push_back(stage.Seconds / bare);
        bestStage = std::min(bestStage, stage.Seconds);
        bestBare = std::min(bestBare, bare);
        std::printf("round %d: stage %.3f s (%zu folders, %zu known files, %zu cache folders, %d "
                    "findings), bare walk %.3f s, ratio %.3f\n",
                    round, stage.Seconds, stage.State.FolderList.size(),
                    stage.State.FoundFileList.size(), stage.State.CacheFolderList.size(),
                    stage.State.FindingCount, bare, stage.Seconds / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("boot-drive stage / bare walk: median of rounds %.3f, best times %.3f / %.3f s = "
                "%.3f\n",
                ratios[ratios.size() / 2], bestStage, bestBare, bestStage / bestBare);
}

} // namespace quorvex::bench
