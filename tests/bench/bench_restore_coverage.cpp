// Times the restore's check that each key of registry.reg is covered by the
// manifest, for a backup of 20,000 keys with a value each, half of them
// listed as keys and half as single values. Prints figures only; run by
// hand. The check looks each key and the keys above it up, so doubling the
// backup about doubles the time.
#include "engine/removal/RestoreRules.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace quorvex;

namespace {

double SecondsToCheck(int keys) {
    std::vector<BackupEntry> entries;
    std::vector<std::string> paths;
    for (int n = 0; n < keys; ++n) {
        const std::string path =
            "HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\{" + std::to_string(n) + "}";
        paths.push_back(path + "\\InprocServer32");
        if (n % 2)
            entries.push_back({"key", "exported", "registry.reg", path, "", {}});
        else
            entries.push_back(
                {"value", "exported", "registry.reg", path + "\\InprocServer32", "", {}});
    }
    const auto start = std::chrono::steady_clock::now();
    const ManifestCoverage coverage(entries);
    int covered = 0;
    for (const std::string& path : paths)
        covered += coverage.CoversAnyOf(path) && coverage.CoversValue(path, "");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (covered != keys)
        std::printf("  (only %d of %d covered)\n", covered, keys);
    return took.count();
}

} // namespace

int main() {
    for (int keys : {5000, 10000, 20000, 40000})
        std::printf("%6d keys: %.3f s\n", keys, SecondsToCheck(keys));
}
