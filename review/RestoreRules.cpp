#include "review/RestoreRules.h"

#include "core/Text.h"

namespace quorvex {

namespace {

// Parts separated by "\", none empty, none "." or "..", none with a "/" or
// ":" (Windows takes both as separators of their own: a folder, a stream).
bool PlainParts(std::string_view path) {
    if (path.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of("/:") != std::string_view::npos)
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Key paths compare without regard to case, a key only at a "\".
bool KeyAtOrBelow(std::string_view key, std::string_view top) {
    return key.size() >= top.size() && SameTextAscii(key.substr(0, top.size()), top) &&
           (key.size() == top.size() || key[top.size()] == '\\');
}

} // namespace

bool IsPathInsideBackup(std::string_view stored) {
    return PlainParts(stored);
}

bool IsFullLocalPath(std::string_view origin) {
    return origin.size() > 3 && IsLetter(origin[0]) && origin[1] == ':' && origin[2] == '\\' &&
           PlainParts(origin.substr(3));
}

ManifestCoverage::ManifestCoverage(const std::vector<BackupEntry>& entries) {
    for (const BackupEntry& entry : entries) {
        if (entry.Kind == "key")
            keys_.push_back(entry.Origin);
        else if (entry.Kind == "value")
            values_.emplace_back(entry.Origin, entry.ValueName);
    }
}

bool ManifestCoverage::CoversKey(std::string_view keyPath) const {
    for (const std::string& key : keys_)
        if (KeyAtOrBelow(keyPath, key))
            return true;
    return false;
}

bool ManifestCoverage::CoversValue(std::string_view keyPath, std::string_view valueName) const {
    if (CoversKey(keyPath))
        return true;
    for (const auto& [key, value] : values_)
        if (SameTextAscii(key, keyPath) && SameTextAscii(value, valueName))
            return true;
    return false;
}

bool ManifestCoverage::CoversAnyOf(std::string_view keyPath) const {
    if (CoversKey(keyPath))
        return true;
    for (const auto& [key, value] : values_)
        if (SameTextAscii(key, keyPath))
            return true;
    return false;
}

} // namespace quorvex
