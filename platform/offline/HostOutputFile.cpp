#include "platform/offline/HostOutputFile.h"

#include "platform/offline/ErrnoReason.h"
#include "platform/offline/HostFolders.h"

#include <cerrno>

namespace quorvex::offline {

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
