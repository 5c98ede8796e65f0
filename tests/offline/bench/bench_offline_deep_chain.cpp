// Times quorvex-offline's scan and clean of a finding that holds a chain of
// keys, each the only sub-key of the one above: 500 deep (within the depth
// limit: exported and deleted), the same with 18 more keys at each level
// (9,500 keys, near the most one finding may hold), and 10,000 deep
// (refused at the limit). A key opened from the root again for each key
// makes the work grow with the depth times the keys. Prints figures only;
// run by hand.
#include "offline/support/FixtureInstallation.h"
#include "offline/support/HostileHive.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <chrono>
#include <cstdio>

using namespace quorvex::offline::fixtures;

namespace {

// The chain with leaves more keys beside each of its keys.
HiveKey Comb(std::size_t depth, std::size_t leaves) {
    HiveKey top = KeyChain(depth);
    std::vector<HiveKey*> level{&top};
    while (!level.back()->SubKeys.empty())
        level.push_back(&level.back()->SubKeys.front());
    for (HiveKey* key : level)
        for (std::size_t n = 0; n < leaves; ++n)
            key->SubKeys.push_back({"Leaf" + std::to_string(n), {}, {}});
    return top;
}

double SecondsOf(const std::vector<std::string>& args, int& exitCode) {
    const auto start = std::chrono::steady_clock::now();
    exitCode = RunQuorvexOffline(args).ExitCode;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    struct Case {
        std::size_t Depth;
        std::size_t Leaves;
    };
    for (const Case c : {Case{500, 0}, Case{500, 18}, Case{10000, 0}}) {
        TempFolder folder;
        const std::string drive = folder.Path() + "/drive";
        FixtureInstallation installation(drive, WindowsKind::Xp);
        installation.Commit();
        HiveKey cydoor{"Cydoor", {Comb(c.Depth, c.Leaves)}, {}};
        HostileHive hive(HiveKey{"ROOT", {HiveKey{"Software", {cydoor}, {}}}, {}});
        if (!hive.Write(drive + "/" + installation.DefaultHiveFile()))
            return 1;
        int scanned = 0;
        int cleaned = 0;
        const double scan = SecondsOf({"--scan", "--quiet", drive}, scanned);
        const double clean = SecondsOf({"--clean", "--quiet", drive}, cleaned);
        std::printf("chain of %zu keys, %zu more at each: scan %.3f s (exit %d), clean %.3f s "
                    "(exit %d)\n",
                    c.Depth, c.Leaves, scan, scanned, clean, cleaned);
    }
}
