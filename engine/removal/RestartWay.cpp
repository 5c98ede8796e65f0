#include "engine/removal/RestartWay.h"

#include "engine/core/Text.h"
#include "engine/removal/BackupTrust.h"
#include "engine/removal/RestoreRules.h"

#include <string>
#include <vector>

namespace quorvex {

bool NoOneElseCanAim(FileServices& files, std::string_view path) {
    // The same text must name the same folders for this check and for the
    // boot: no "." or "..", no network or device name.
    if (!IsFullLocalPath(path))
        return false;
    const std::string user = files.RunningUserSid();
    const std::vector<std::string_view> parts = SplitPath(path);
    std::string folder = std::string(parts[0]) + "\\"; // the drive root
    // Each folder in turn, the file's own the last; the file itself is not one.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!WayProblem(files.ReadSecurity(folder), user).empty())
            return false;
        if (!folder.ends_with('\\'))
            folder += '\\';
        folder += parts[i];
    }
    return true;
}

} // namespace quorvex
