#include "offline/support/ExactKeyName.h"

#include "engine/core/Utf16.h"
#include "offline/support/OfflineRun.h"

#include <fstream>

namespace quorvex::offline::fixtures {

std::string KeyNameBytes(std::string_view name) {
    return Utf16ToBytes(Utf8ToUtf16(name));
}

std::string NameBytesAt(const std::string& file, hive_node_h node) {
    if (node + 0x50 > file.size())
        return {};
    const std::size_t length = static_cast<unsigned char>(file[node + 0x4C]) |
                               static_cast<unsigned char>(file[node + 0x4D]) << 8;
    return file.substr(node + 0x50, length);
}

bool PutExactKeyName(const std::string& hivePath, std::string_view standIn,
                     std::string_view exact) {
    std::string bytes = FileBytes(hivePath);
    const std::string from = KeyNameBytes(standIn);
    const std::string to = KeyNameBytes(exact);
    const std::size_t at = bytes.find(from);
    if (from.size() != to.size() || at == std::string::npos ||
        bytes.find(from, at + 1) != std::string::npos)
        return false;
    bytes.replace(at, to.size(), to);
    std::ofstream file(hivePath, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

} // namespace quorvex::offline::fixtures
