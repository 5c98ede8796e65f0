#include "programs/quorvex-offline/WindowsVersion.h"

#include "platform/offline/Installation.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvex::offline {

std::string WindowsVersionText(Hive& software) {
    // Windows 10 and later keep "6.3" in CurrentVersion for old programs and
    // their true version in two numbers beside it.
    const std::optional<std::uint32_t> major =
        software.Dword(CurrentVersionKey, "CurrentMajorVersionNumber");
    const std::optional<std::uint32_t> minor =
        software.Dword(CurrentVersionKey, "CurrentMinorVersionNumber");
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
