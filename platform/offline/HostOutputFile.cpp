#include "platform/offline/HostOutputFile.h"

#include "platform/offline/ErrnoReason.h"
#include "platform/offline/OpenFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <vector>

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

struct OpenedFolder {
    UniqueFd Folder;
    std::string Leaf;         // the file's name in it
    std::string LinkedFolder; // the folder that is a link, when that stopped the walk
    int Error = 0;            // the errno that stopped it
};

// The folder that holds path, opened name by name without following a link.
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
    }
    opened.Folder = std::move(folder);
    return opened;
}

} // namespace

std::string LinkedFolderOnHostPath(std::string_view path) {
    return OpenFolderOf(path).LinkedFolder;
}

ChangeResult WriteHostFile(std::string_view path, std::string_view bytes,
                           const std::function<void()>& pauseWhileHeld) {
    OpenedFolder opened = OpenFolderOf(path);
    if (!opened.Folder)
        return FailureOf(opened.Error);
    const int folder = opened.Folder.Get();
    // Made new, so nothing there (a link above all) is opened; what a run cut
    // short left there goes first, a link as itself.
    const std::string fresh = "." + opened.Leaf + ".new";
    constexpr int NewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    UniqueFd file(openat(folder, fresh.c_str(), NewFileFlags, 0666));
    if (!file && errno == EEXIST && unlinkat(folder, fresh.c_str(), 0) == 0)
        file = UniqueFd(openat(folder, fresh.c_str(), NewFileFlags, 0666));
    if (!file)
        return FailureOf(errno);
    if (pauseWhileHeld)
        pauseWhileHeld();
    Outcome written = WriteAllFlushed(file.Get(), bytes);
    file.Reset();
    if (written && renameat(folder, fresh.c_str(), folder, opened.Leaf.c_str()) != 0)
        written = Errno::Now();
    if (!written) {
        unlinkat(folder, fresh.c_str(), 0);
        return ResultOf(written);
    }
    fsync(folder); // the new name on the disk too
    return ChangeResult::Done();
}

} // namespace quorvex::offline
