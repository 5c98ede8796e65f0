#include "platform/offline/HostCatalogueFile.h"

#include "engine/rules/CatalogueLimits.h"
#include "platform/offline/HostFolders.h"

#include <cstring>

namespace quorvex::offline {

namespace {

std::string Unreadable(std::string_view path, const std::string& why) {
    return "the catalogue " + std::string(path) + " cannot be read: " + why + ".";
}

std::string Untrusted(std::string_view path, const std::string& whatIsWrong) {
    return "the catalogue " + std::string(path) + " is not used: " + whatIsWrong +
           ".\r\nA catalogue that others can change may hold rules nobody here wrote. Keep it "
           "where only root can change it (chown root, chmod go-w, on the file and each folder "
           "above it), then run quorvex-offline again.";
}

// What lets someone but root change the entry; empty when nothing.
std::string Problem(const struct stat& status) {
    if (status.st_uid != 0)
        return "belongs to user " + std::to_string(status.st_uid) + ", not to root";
    const bool othersOnlyAddTheirOwn = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX);
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !othersOnlyAddTheirOwn)
        return (status.st_mode & S_IWOTH) != 0 ? "may be written by anyone"
                                               : "may be written by its group";
    return {};
}

} // namespace

CatalogueFile ReadHostCatalogue(std::string_view path, bool forUse,
                                const std::function<void()>& pauseWhileHeld) {
    OpenedFolder opened = OpenFolderOf(path);
    if (!opened.LinkedFolder.empty())
        return {std::nullopt, Untrusted(path, "the folder " + opened.LinkedFolder + " is a link")};
    if (!opened.Folder)
        return {std::nullopt, Unreadable(path, std::strerror(opened.Error))};
    if (forUse)
        for (const OpenedFolder::Step& step : opened.Way)
            if (std::string problem = Problem(step.Status); !problem.empty())
                return {std::nullopt, Untrusted(path, "the folder " + step.Path + " " + problem)};
    if (pauseWhileHeld)
        pauseWhileHeld();
    UniqueFd file(openat(opened.Folder.Get(), opened.Leaf.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file)
        return {std::nullopt, errno == ELOOP ? Untrusted(path, "it is a link")
                                             : Unreadable(path, std::strerror(errno))};
    struct stat status;
    if (fstat(file.Get(), &status) != 0)
        return {std::nullopt, Unreadable(path, std::strerror(errno))};
    if (!S_ISREG(status.st_mode))
        return {std::nullopt, Unreadable(path, "it is not a plain file")};
    if (forUse)
        if (std::string problem = Problem(status); !problem.empty())
            return {std::nullopt, Untrusted(path, "the file " + problem)};
    if (static_cast<std::size_t>(status.st_size) > MaxFileBytes)
        return {std::nullopt,
                Unreadable(path, "it is larger than " + std::to_string(MaxFileBytes) + " bytes")};
    OrErrno<std::string> bytes = AllBytes(file.Get());
    if (!bytes)
        return {std::nullopt, Unreadable(path, std::strerror(bytes.Error()))};
    return {std::move(*bytes), {}};
}

} // namespace quorvex::offline
