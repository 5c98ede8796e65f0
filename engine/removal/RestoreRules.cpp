#include "engine/removal/RestoreRules.h"

#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"

namespace quorvex {

namespace {

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 name devices in an ordinary
// Windows path, in any letter case, with any extension and with trailing
// dots or spaces: "con.dll" and "COM1 " open the device, not a file.
bool IsDeviceName(std::string_view part) {
    std::string_view base = part.substr(0, part.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    const std::string upper = AsciiUpper(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL")
        return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

// Windows drops a part's trailing dots and spaces from an ordinary path, so
// "x." would reach "x", which may be another folder or a link.
bool EndsInDotOrSpace(std::string_view part) {
    return !part.empty() && (part.back() == '.' || part.back() == ' ');
}

// Parts separated by "\", none empty, none "." or "..", none with a "/" or
// ":" (Windows takes both as separators of their own: a folder, a stream),
// none a device's name.
bool PlainParts(std::string_view path, bool refuseTrailingDots = false) {
    if (path.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("/:") != std::string_view::npos || IsDeviceName(part) ||
            (refuseTrailingDots && EndsInDotOrSpace(part)))
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

bool IsPathInsideBackup(std::string_view stored) {
    return PlainParts(stored);
}

bool IsFullLocalPath(std::string_view origin) {
    return origin.size() > 3 && IsLetter(origin[0]) && origin[1] == ':' && origin[2] == '\\' &&
           PlainParts(origin.substr(3));
}

bool IsPlainFolderName(std::string_view asked) {
    if (asked.find('/') != std::string_view::npos)
        return false;
    if (asked.size() >= 2 && IsLetter(asked[0]) && asked[1] == ':')
        asked.remove_prefix(asked.size() > 2 && asked[2] == '\\' ? 3 : 2);
    return PlainParts(asked, true);
}

bool IsFullFolderPath(std::string_view full) {
    return IsFullLocalPath(full) && PlainParts(full.substr(3), true);
}

std::string_view WithoutLongPrefix(std::string_view asked) {
    if (asked.size() > 6 && asked.starts_with("\\\\?\\") && IsLetter(asked[4]) && asked[5] == ':' &&
        asked[6] == '\\')
        return asked.substr(4);
    return asked;
}

bool IsNetworkPath(std::string_view asked) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (asked.size() < 3 || !separator(asked[0]) || !separator(asked[1]))
        return false;
    // "\\?\" and "\\.\" start the long and the device forms, of which only
    // "UNC" names a share.
    if ((asked[2] == '?' || asked[2] == '.') && (asked.size() == 3 || separator(asked[3])))
        return asked.size() >= 7 && AsciiUpper(asked.substr(4, 3)) == "UNC" &&
               (asked.size() == 7 || separator(asked[7]));
    return true;
}

bool IsBelowFolder(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() + 1 && path[folder.size()] == '\\' &&
           SameTextUnicode(path.substr(0, folder.size()), folder);
}

ManifestCoverage::ManifestCoverage(const std::vector<BackupEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BackupEntry& entry = entries[i];
        if (entry.Kind == "key")
            keys_.emplace(AsciiUpper(entry.Origin), i);
        else if (entry.Kind == "value") {
            values_.emplace(std::pair{AsciiUpper(entry.Origin), AsciiUpper(entry.ValueName)}, i);
            keysWithValues_.insert(AsciiUpper(entry.Origin));
        }
    }
}

// Looked up by the key and each key above it, so that the check of a whole
// registry file takes its keys times their depth, not times the manifest.
std::optional<std::size_t> ManifestCoverage::ItemOfKey(std::string_view keyPath) const {
    std::string key = AsciiUpper(keyPath);
    while (true) {
        if (auto found = keys_.find(key); found != keys_.end())
            return found->second;
        const std::size_t slash = key.rfind('\\');
        if (slash == std::string::npos)
            return std::nullopt;
        key.resize(slash);
    }
}

std::optional<std::size_t> ManifestCoverage::ItemOfValue(std::string_view keyPath,
                                                         std::string_view valueName) const {
    if (auto key = ItemOfKey(keyPath))
        return key;
    auto found = values_.find({AsciiUpper(keyPath), AsciiUpper(valueName)});
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

bool ManifestCoverage::CoversKey(std::string_view keyPath) const {
    return ItemOfKey(keyPath).has_value();
}

bool ManifestCoverage::CoversValue(std::string_view keyPath, std::string_view valueName) const {
    return ItemOfValue(keyPath, valueName).has_value();
}

bool ManifestCoverage::CoversAnyOf(std::string_view keyPath) const {
    return CoversKey(keyPath) || keysWithValues_.contains(AsciiUpper(keyPath));
}

} // namespace quorvex
