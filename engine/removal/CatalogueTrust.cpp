#include "engine/removal/CatalogueTrust.h"

#include "engine/removal/BackupTrust.h"
#include "engine/rules/CatalogueLimits.h"

namespace quorvex {

namespace {

std::string Unreadable(const std::string& path, const std::string& why) {
    return "The catalogue " + path + " cannot be read: " + why + ".";
}

std::string Untrusted(const std::string& path, const std::string& whatIsWrong) {
    return "The catalogue " + path + " is not used: " + whatIsWrong +
           ".\r\n"
           "A catalogue that others can change may hold rules nobody here wrote. Keep it in a "
           "folder only SYSTEM and the Administrators can change, as a file only they can "
           "change, then run Quorvex again.";
}

} // namespace

CatalogueFile ReadCatalogueFile(FileServices& files, const std::string& path, bool forUse) {
    const std::size_t cut = path.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? "." : path.substr(0, cut);
    if (folder.size() == 2 && folder[1] == ':')
        folder += '\\'; // the drive's root, not its working folder
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    HeldFolderResult held = files.HoldFolder(folder);
    if (!held.Folder) {
        if (!held.Link.empty())
            return {std::nullopt, Untrusted(path, "the folder " + held.Link + " is a link")};
        return {std::nullopt,
                Unreadable(path, held.Missing ? "its folder does not exist" : held.Failure.Text())};
    }
    const std::string user = files.RunningUserSid();
    if (forUse)
        for (const HeldFolder::Step& step : held.Folder->Way())
            if (std::string problem = WayProblem(step.Security, user); !problem.empty())
                return {std::nullopt, Untrusted(path, "the folder " + step.Path + " " + problem)};
    HeldFileReading file = held.Folder->Read(name, MaxFileBytes);
    if (file.Security.Status == SecurityReading::State::Missing)
        return {std::nullopt, Unreadable(path, "it does not exist")};
    if (file.TooLarge)
        return {std::nullopt,
                Unreadable(path, "it is larger than " + std::to_string(MaxFileBytes) + " bytes")};
    if (forUse)
        if (std::string problem = TrustProblem(file.Security, user); !problem.empty())
            return {std::nullopt, Untrusted(path, "the file " + problem)};
    if (!file.Bytes)
        return {std::nullopt, Unreadable(path, "it is not a file that can be read")};
    return {std::move(file.Bytes), {}};
}

} // namespace quorvex
