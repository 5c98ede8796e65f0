#include "app/offline/WindowsVersion.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvex::offline {

namespace {

const std::vector<std::string> CurrentVersionKey{"Microsoft", "Windows NT", "CurrentVersion"};

std::optional<std::uint32_t> Dword(Hive& hive, std::string_view name) {
    const hive_node_h key = hive.Find(hive.Root(), CurrentVersionKey);
    const hive_value_h value = key ? hive.Value(key, name) : 0;
    const std::optional<HiveValueData> data = value ? hive.Data(value) : std::nullopt;
    if (!data || data->Type != hive_t_REG_DWORD || data->Bytes.size() != 4)
        return std::nullopt;
    std::uint32_t number = 0;
    for (int i = 3; i >= 0; --i) // little-endian
        number = number << 8 | static_cast<std::uint8_t>(data->Bytes[static_cast<std::size_t>(i)]);
    return number;
}

} // namespace

std::string WindowsVersionText(Hive& software) {
    // Windows 10 and later keep "6.3" in CurrentVersion for old programs and
    // their true version in two numbers beside it.
    const std::optional<std::uint32_t> major = Dword(software, "CurrentMajorVersionNumber");
    const std::optional<std::uint32_t> minor = Dword(software, "CurrentMinorVersionNumber");
    std::string version = major && minor
                              ? std::to_string(*major) + "." + std::to_string(*minor)
                              : software.Text(CurrentVersionKey, "CurrentVersion").value_or("");
    const std::string build = software.Text(CurrentVersionKey, "CurrentBuildNumber").value_or("");
    if (!build.empty())
        version += (version.empty() ? "" : ".") + build;
    std::string name = software.Text(CurrentVersionKey, "ProductName").value_or("");
    if (name.empty())
        name = "Windows NT";
    return version.empty() ? name : name + " " + version;
}

} // namespace quorvex::offline
