#include "offline/support/DriveChanges.h"

#include "platform/offline/Hive.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <vector>

namespace quorvex::offline::fixtures {

namespace {

constexpr const char* BackupFolder = "Quorvex/Backup/";

std::string Hex(const std::string& bytes) {
    std::string text;
    char pair[4];
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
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
    std::unique_ptr<Hive> hive = written ? Hive::Open(path) : nullptr;
    unlink(path);
    if (!hive)
        return;
    std::vector<std::pair<hive_node_h, std::string>> pending{{hive->Root(), name + "::"}};
    while (!pending.empty()) {
        auto [node, key] = pending.back();
        pending.pop_back();
        state[key] = "key";
        for (const std::string& valueName : hive->ValueNames(node))
            if (std::optional<HiveValueData> data = hive->Data(hive->Value(node, valueName)))
                state[key + " > " + valueName] =
                    std::to_string(data->Type) + ":" + Hex(data->Bytes);
        for (const std::string& child : hive->ChildNames(node))
            pending.push_back({hive->Child(node, child), key + "\\" + child});
    }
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
