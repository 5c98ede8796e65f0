#include "offline/support/HiveFiller.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/Text.h"
#include "platform/offline/Utf16.h"

namespace quorvex::offline::fixtures {

HiveFiller::HiveFiller(const std::string& path)
    : hive_(hivex_open(path.c_str(), HIVEX_OPEN_WRITE)) {}

HiveFiller::~HiveFiller() {
    if (hive_)
        hivex_close(hive_);
}

hive_node_h HiveFiller::Key(std::string_view path) {
    if (!hive_)
        return 0;
    hive_node_h node = hivex_root(hive_);
    for (std::string_view part : SplitPath(path)) {
        const std::string name(part);
        hive_node_h child = hivex_node_get_child(hive_, node, name.c_str());
        if (child == 0)
            child = hivex_node_add_child(hive_, node, name.c_str());
        if (child == 0)
            return 0;
        node = child;
    }
    return node;
}

bool HiveFiller::SetValue(std::string_view keyPath, std::string_view name, hive_type type,
                          std::vector<std::uint8_t> bytes) {
    const hive_node_h node = Key(keyPath);
    if (node == 0)
        return false;
    std::string key(name);
    hive_set_value value{key.data(), type, bytes.size(), reinterpret_cast<char*>(bytes.data())};
    return hivex_node_set_value(hive_, node, &value, 0) == 0;
}

bool HiveFiller::SetString(std::string_view keyPath, std::string_view name, std::string_view text,
                           hive_type type) {
    return SetValue(keyPath, name, type, Utf8ToUtf16Le(text));
}

bool HiveFiller::SetDword(std::string_view keyPath, std::string_view name, std::uint32_t number) {
    std::vector<std::uint8_t> bytes;
    AppendLe32(bytes, number);
    return SetValue(keyPath, name, hive_t_REG_DWORD, std::move(bytes));
}

bool HiveFiller::SetBinary(std::string_view keyPath, std::string_view name,
                           std::vector<std::uint8_t> bytes) {
    return SetValue(keyPath, name, hive_t_REG_BINARY, std::move(bytes));
}

bool HiveFiller::ClearValues(std::string_view keyPath) {
    const hive_node_h node = Key(keyPath);
    return node != 0 && hivex_node_set_values(hive_, node, 0, nullptr, 0) == 0;
}

bool HiveFiller::Commit() {
    return hive_ && hivex_commit(hive_, nullptr, 0) == 0;
}

} // namespace quorvex::offline::fixtures
