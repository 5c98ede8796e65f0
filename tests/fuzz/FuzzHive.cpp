// Any file as a hive: opened for changes, walked, its first key deleted,
// saved, and the saved file opened and walked again. Nothing may crash,
// hang, or save a hive that does not walk whole.
#include "engine/core/RegistryLimits.h"
#include "platform/offline/Hive.h"
#include "platform/offline/HiveWalk.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/quorvex-fuzz-hive-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        return std::string(name);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvex;
    using namespace quorvex::offline;
    const std::string path = Folder() + "/hive";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::unique_ptr<Hive> hive = Hive::Open(path, HiveAccess::ReadWrite);
    if (!hive)
        return 0;
    const HiveWalk walk = WalkKeyTree(*hive, hive->Root(), WalkPurpose::Change, MaxKeysPerFinding);
    if (walk.Keys.size() < 2 || !hive->DeleteKey(walk.Keys[1]) || !hive->Save())
        return 0;
    std::unique_ptr<Hive> saved = Hive::Open(path);
    if (!saved || !WalkKeyTree(*saved, saved->Root(), WalkPurpose::ReadBack,
                               std::numeric_limits<std::size_t>::max())
                       .Whole())
        std::abort();
    return 0;
}
