#include "offline/support/DriveChanges.h"

#include <hivex.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <unistd.h>
#include <vector>

namespace quorvex::offline::fixtures {

namespace {

constexpr const char* BackupFolder = "Quorvex/Backup/";

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Freed = std::unique_ptr<T, FreeDeleter>;

std::string Hex(const char* bytes, std::size_t size) {
    std::string text;
    char pair[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        text += pair;
    }
    return text;
}

// hivex reads from a file: the bytes go to one for the time of the reading.
void AddHive(const std::string& name, const std::string& bytes,
             std::map<std::string, std::string>& state) {
    char path[] = "/tmp/quorvex-hive-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return;
    const bool written =
        write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    hive_h* hive = written ? hivex_open(path, 0) : nullptr;
    unlink(path);
    if (!hive)
        return;
    std::vector<std::pair<hive_node_h, std::string>> pending{{hivex_root(hive), name + "::"}};
    while (!pending.empty()) {
        auto [node, key] = pending.back();
        pending.pop_back();
        state[key] = "key";
        Freed<hive_value_h> values(hivex_node_values(hive, node));
        for (hive_value_h* value = values.get(); value && *value; ++value) {
            Freed<char> valueName(hivex_value_key(hive, *value));
            hive_type type{};
            std::size_t size = 0;
            Freed<char> data(hivex_value_value(hive, *value, &type, &size));
            state[key + " > " + valueName.get()] =
                std::to_string(type) + ":" + Hex(data.get(), size);
        }
        Freed<hive_node_h> children(hivex_node_children(hive, node));
        for (hive_node_h* child = children.get(); child && *child; ++child) {
            Freed<char> childName(hivex_node_name(hive, *child));
            pending.push_back({*child, key + "\\" + childName.get()});
        }
    }
    hivex_close(hive);
}

// The folder, key or value that holds an entry; empty at the top.
std::string Holder(const std::string& entry) {
    if (std::size_t value = entry.rfind(" > "); value != std::string::npos)
        return entry.substr(0, value);
    std::size_t cut = entry.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : entry.substr(0, cut);
}

std::string Shown(const std::string& entry) {
    static const std::regex backup(std::string(BackupFolder) + "[^/]+");
    return std::regex_replace(entry, backup, std::string(BackupFolder) + "<backup>");
}

} // namespace

std::map<std::string, std::string> RegistryState(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> state;
    for (const auto& [path, bytes] : WithoutBackups(files))
        if (bytes.starts_with("regf"))
            AddHive(path, bytes, state);
    return state;
}

std::string Changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
    std::string lines;
    for (const auto& [entry, content] : before) {
        if (after.contains(entry)) {
            if (after.at(entry) != content)
                lines += "changed " + Shown(entry) + "\r\n";
            continue;
        }
        const std::string holder = Holder(entry);
        if (holder.empty() || !before.contains(holder) || after.contains(holder))
            lines += "removed " + Shown(entry) + "\r\n";
    }
    for (const auto& [entry, content] : after)
        if (!before.contains(entry))
            lines += "added " + Shown(entry) + "\r\n";
    return lines;
}

std::map<std::string, std::string> WithoutBackups(std::map<std::string, std::string> state) {
    std::erase_if(state, [](const auto& entry) {
        const std::string& path = entry.first;
        return path.find(BackupFolder) != std::string::npos || path.ends_with("/Quorvex") ||
               path.ends_with("/Quorvex/Backup");
    });
    return state;
}

} // namespace quorvex::offline::fixtures
