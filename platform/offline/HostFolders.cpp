#include "platform/offline/HostFolders.h"

#include <cerrno>
#include <climits>

namespace quorvex::offline {

namespace {

// A path's names from /, a relative one after the working folder's.
std::vector<std::string> NamesFromRoot(std::string_view path) {
    std::string full(path);
    if (!full.starts_with('/')) {
        char working[PATH_MAX];
        full = std::string(getcwd(working, sizeof working) ? working : ".") + "/" + full;
    }
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= full.size();) {
        std::size_t slash = full.find('/', start);
        if (slash == std::string::npos)
            slash = full.size();
        if (std::string name = full.substr(start, slash - start); !name.empty() && name != ".")
            names.push_back(std::move(name));
        start = slash + 1;
    }
    return names;
}

void AddStep(OpenedFolder& opened, const std::string& path, int folder) {
    OpenedFolder::Step step{path, {}};
    if (fstat(folder, &step.Status) != 0)
        step.Status.st_uid = static_cast<uid_t>(-1); // nobody's: not trusted
    opened.Way.push_back(std::move(step));
}

} // namespace

OpenedFolder OpenFolderOf(std::string_view path) {
    OpenedFolder opened;
    std::vector<std::string> names = NamesFromRoot(path);
    if (names.empty()) {
        opened.Error = EISDIR; // "/" is no file
        return opened;
    }
    opened.Leaf = names.back();
    names.pop_back();
    UniqueFd folder(open("/", FolderFlags));
    AddStep(opened, "/", folder.Get());
    std::string walked;
    for (const std::string& name : names) {
        walked += "/" + name;
        UniqueFd next(openat(folder.Get(), name.c_str(), FolderFlags));
        if (!next) {
            opened.Error = errno;
            struct stat entry;
            if (fstatat(folder.Get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(entry.st_mode))
                opened.LinkedFolder = walked;
            return opened;
        }
        folder = std::move(next);
        AddStep(opened, walked, folder.Get());
    }
    opened.Folder = std::move(folder);
    return opened;
}

} // namespace quorvex::offline
