// Listing a folder of the mounted drive as FindFirstFile lists it: names
// matched without regard to case, NTFS order, short names, links and mount
// points as reparse points; names Windows cannot hold are set aside.
#include "platform/offline/MountedDrive.h"

#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvex::offline {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// * any run of characters, ? one; both in upper case (UnicodeUpper).
bool MatchesUpperPattern(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p, ++n;
            while (n < name.size() && IsContinuationByte(name[n]))
                ++n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            do
                ++starN;
            while (starN < name.size() && IsContinuationByte(name[starN]));
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A name NTFS keeps as its own short name: at most eight characters, a
// dot and three more, none of those a short name cannot hold. Any other
// name may have a short name of its own.
bool IsShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::size_t base = std::min(dot, name.size());
    if (base == 0 || base > 8 ||
        (dot != std::string_view::npos && (name.size() - dot - 1 > 3 || dot + 1 == name.size() ||
                                           name.find('.', dot + 1) != std::string_view::npos)))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80 &&
               std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
    });
}

// A folder's matching entries, read at once and put in the order NTFS keeps
// them (by their upper-case names), which is the order Windows lists them in;
// a Linux file system returns them in an order of its own. An entry's short
// name is read where the mount shows it (ntfs-3g: "system.ntfs_dos_name"),
// so that a name is found by either, as on Windows.
class MountedFileFind : public FileFind {
  public:
    // unholdable: the names Windows cannot hold are added to it, not listed.
    // shortNames: false once the mount has shown that it keeps none.
    MountedFileFind(int folder, Listing& dir, std::string_view pattern, dev_t device,
                    std::vector<std::string>& unholdable, bool& shortNames) {
        const bool all = pattern == "*" || pattern == "*.*";
        const std::string upperPattern = UnicodeUpper(pattern);
        while (const dirent64* entry = dir.Next()) {
            if (IsDotEntry(entry->d_name) ||
                !(all || MatchesUpperPattern(upperPattern, UnicodeUpper(entry->d_name))))
                continue;
            if (std::strchr(entry->d_name, '\\')) {
                unholdable.push_back(entry->d_name);
                continue;
            }
            std::string name = entry->d_name;
            std::string shortName =
                shortNames && !IsShortName(name) ? ShortNameOf(folder, name, shortNames) : "";
            entries_.push_back({UnicodeUpper(name), std::move(name), std::move(shortName),
                                AttributesOf(folder, *entry, device)});
        }
        std::sort(entries_.begin(), entries_.end(), [](const Listed& a, const Listed& b) {
            return a.Key != b.Key ? a.Key < b.Key : a.Name < b.Name;
        });
    }

    bool Next(FindData& data) override {
        if (next_ >= entries_.size())
            return false;
        Listed& entry = entries_[next_++];
        data.Name = std::move(entry.Name);
        data.AlternateName = std::move(entry.ShortName);
        data.Attributes = entry.Attributes;
        return true;
    }

  private:
    struct Listed {
        std::string Key;
        std::string Name;
        std::string ShortName; // empty where it has none
        std::uint32_t Attributes;
    };

    static std::string ShortNameOf(int folder, const std::string& name, bool& shortNames) {
        // No getxattr relative to an open folder: through the folder's
        // descriptor, the entry itself never followed.
        const std::string path = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
        char buffer[64];
        const ssize_t size = lgetxattr(path.c_str(), "system.ntfs_dos_name", buffer, sizeof buffer);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            shortNames = false; // the file system keeps no short names
        if (size <= 0)
            return {};
        std::string shortName(buffer, static_cast<std::size_t>(size));
        return SameTextAscii(shortName, name) ? std::string() : shortName;
    }

    static std::uint32_t AttributesOf(int folder, const dirent64& entry, dev_t device) {
        unsigned char type = entry.d_type;
        struct stat status;
        if (type == DT_DIR || type == DT_UNKNOWN) {
            // A folder's device tells whether another file system is mounted there.
            if (fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                return 0;
            if (S_ISLNK(status.st_mode))
                return AttrReparsePoint;
            if (!S_ISDIR(status.st_mode))
                return 0;
            if (status.st_dev != device)
                return AttrDirectory | AttrReparsePoint;
            return AttrDirectory;
        }
        if (type == DT_LNK)
            return AttrReparsePoint;
        return 0;
    }

    std::vector<Listed> entries_;
    std::size_t next_ = 0;
};

} // namespace

std::unique_ptr<FileFind> MountedDrive::FindFirst(std::string_view pattern, FindData& first) {
    std::optional<std::vector<std::string>> parts = Parts(pattern);
    if (!parts || parts->empty())
        return nullptr;
    OrErrno<int> folder = OpenFolders(*parts, parts->size() - 1);
    if (!folder)
        return nullptr;
    Listing dir = ListingOf(*folder);
    if (!dir)
        return nullptr;
    std::vector<std::string> unholdable;
    auto find = std::make_unique<MountedFileFind>(*folder, dir, parts->back(), device_, unholdable,
                                                  shortNames_);
    const std::string folderPath = OpenChainPath(*parts, parts->size() - 1);
    for (const std::string& name : unholdable)
        if (std::find(unholdable_.begin(), unholdable_.end(), folderPath + "/" + name) ==
            unholdable_.end())
            unholdable_.push_back(folderPath + "/" + name);
    if (!find->Next(first))
        return nullptr;
    return find;
}

} // namespace quorvex::offline
