#include "programs/quorvex-offline/OfflineTexts.h"

#include <filesystem>

namespace quorvex::offline {

namespace {

// One word for a POSIX shell, whatever the path holds ($, `, spaces, ').
std::string ShellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Absolute, so that the command works from any folder.
std::string Absolute(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

} // namespace

RemovalTexts OfflineRemovalTexts(Installation& installation) {
    return {[&installation](std::string_view backupFolder) {
                std::string folder =
                    installation.Drive->LocalPath(backupFolder).value_or(std::string(backupFolder));
                return "quorvex-offline --restore " + ShellQuoted(Absolute(folder)) + " " +
                       ShellQuoted(Absolute(installation.Drive->MountPoint()));
            },
            // A drive that is not running holds nothing in use: a restart frees nothing.
            "Nothing on this drive is in use: remedy what each item names (a full disk, a "
            "read-only mount, missing permissions), then run quorvex-offline --clean again."};
}

} // namespace quorvex::offline
