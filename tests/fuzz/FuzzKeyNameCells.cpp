// The key-name cells of any hive image: stand-ins put in, the exact names
// written back over them.
#include "platform/offline/KeyNameCells.h"
#include "platform/offline/OpenFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvex::offline;
    std::vector<std::uint8_t> image(data, data + size);
    const ExactKeyNames names = PutStandIns(image);
    UniqueFd file(memfd_create("hive", MFD_CLOEXEC));
    if (!file || write(file.Get(), image.data(), image.size()) != static_cast<ssize_t>(size))
        return 0;
    WriteExactNames(file.Get(), names);
    for (const auto& [node, name] : names)
        ReadKeyName("/proc/self/fd/" + std::to_string(file.Get()), node);
    return 0;
}
