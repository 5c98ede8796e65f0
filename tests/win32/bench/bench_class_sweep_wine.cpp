// Times the registry stage's class sweep over the real registry under Wine,
// with 5,000 class registrations added under HKLM\Software\Classes\CLSID in
// the 32-bit view (where the stage looks), and removes them again. Prints
// figures only; run by hand: scripts/wine-run bench_class_sweep_wine.exe
#include "bench/ClassSweepTiming.h"
#include "platform/win32/Win32SystemServices.h"

#include <cstdio>

using namespace quorvex;

int main() {
    constexpr std::uint32_t Added = 5000;
    Win32SystemServices system;
    const std::string systemDir = system.SystemDirectory();

    auto start = std::chrono::steady_clock::now();
    bench::AddBenchClasses(system, Added, systemDir);
    std::printf("added %u class registrations in %.2f s (system directory %s)\n", Added,
                bench::SecondsSince(start), systemDir.c_str());

    for (int round = 1; round <= 3; ++round)
        bench::PrintRound(round, bench::TimeClassSweep(system, systemDir));

    start = std::chrono::steady_clock::now();
    bench::RemoveBenchClasses(system, Added);
    std::printf("removed them in %.2f s\n", bench::SecondsSince(start));
}
