// Times the registry stage's class sweep over 20,000 fake class
// registrations. Prints figures only; run by hand. The fake registry looks a
// key up by walking its siblings, so with 20,000 classes under one key the
// bare reads dominate; the ratio shows what the sweep adds on top.
#include "bench/ClassSweepTiming.h"
#include "fakes/FakeSystem.h"

#include <cstdio>

using namespace quorvex;

int main() {
    constexpr std::uint32_t Classes = 20000;
    fakes::FakeSystem sys;
    bench::AddBenchClasses(sys, Classes, sys.SystemDir);
    for (int round = 1; round <= 3; ++round) {
        const int before = sys.RegistryData.Operations;
        bench::SweepRound r = bench::TimeClassSweep(sys, sys.SystemDir);
        bench::PrintRound(round, r);
        // The bare reads make exactly the sweep's calls, so half the count is the sweep's.
        std::printf("         registry operations per class in the sweep: %.2f\n",
                    (sys.RegistryData.Operations - before) / 2.0 / static_cast<double>(r.Classes));
    }
}
