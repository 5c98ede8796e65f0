/*
 * Reads rule catalogues, either a single one by its path or those found in the Rules folder. Both
 * ways hold the folder first, turn a failure or a folder others can aim into a refusal sentence,
 * and only then read the file by its bare name through the held folder. Each result carries either
 * the bytes or the reason there are none. Reading for use adds the permission checks of the way
 * and of the file; a plain check skips those two but still refuses a link.
 */
#include "engine/removal/CatalogueTrust.h"

#include "engine/core/BackupLocation.h"
#include "engine/core/Text.h"
#include "engine/removal/BackupTrust.h"
#include "engine/rules/CatalogueLimits.h"

#include <algorithm>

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

// Why a catalogue in the folder is not used: the folder could not be held,
// or someone else may aim a folder on its way; empty when neither.
std::string FolderRefusal(const HeldFolderResult& held, const std::string& path,
                          const std::string& user, bool forUse) {
    // Without a held folder a non-empty text is returned in every case. Both callers rely on that:
    // an empty refusal is their only sign that held.Folder may be dereferenced.
    if (!held.Folder) {
        if (!held.Link.empty())
            return Untrusted(path, "the folder " + held.Link + " is a link");
        return Unreadable(path, held.Missing ? "its folder does not exist" : held.Failure.Text());
    }
    // The first folder on the way with a problem ends the search and is the one the message names.
    if (forUse)
        for (const HeldFolder::Step& step : held.Folder->Way())
            if (std::string problem = WayProblem(step.Security, user); !problem.empty())
                return Untrusted(path, "the folder " + step.Path + " " + problem);
    return {};
}

// The file name inside the held folder, read through it.
CatalogueFile ReadHeld(HeldFolder& folder, const std::string& name, const std::string& path,
                       const std::string& user, bool forUse) {
    // The order of the checks below decides which reason is given: a file that is too large is
    // reported as such before its permissions are looked at, and bad permissions are reported
    // before missing bytes.
    HeldFileReading file = folder.Read(name, MaxFileBytes);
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

} // namespace

CatalogueFile ReadCatalogueFile(FileServices& files, const std::string& path, bool forUse) {
    // A path without a folder part is held as "."; a folder part of "C:" becomes "C:\".
    const std::string dir = ExtractFileDir(path);
    // "C:" is the drive's root, not its working folder. (Built as one
    // expression: assigning "." afterwards meets a false -Wrestrict of
    // MinGW g++ 12.)
    const std::string folder = dir.empty()                        ? std::string(".")
                               : dir.size() == 2 && dir[1] == ':' ? dir + '\\'
                                                                  : dir;
    const std::string user = files.RunningUserSid();
    HeldFolderResult held = files.HoldFolder(folder);
    if (std::string refusal = FolderRefusal(held, path, user, forUse); !refusal.empty())
        return {std::nullopt, std::move(refusal)};
    return ReadHeld(*held.Folder, ExtractFileName(path), path, user, forUse);
}

RulesFolderReading ReadRulesFolder(FileServices& files) {
    const std::string folder = RulesFolder(files);
    HeldFolderResult held = files.HoldFolder(folder);
    // No Rules folder is an ordinary state and gives an empty reading. This has to come before
    // FolderRefusal, which would report it as "its folder does not exist".
    if (held.Missing)
        return {};
    // A link is caught here too, so that it ends up in Unreachable and not as a refused catalogue
    // in the list.
    if (!held.Link.empty())
        return {{},
                "The catalogues of " + folder + " are not read: the folder " + held.Link +
                    " is a link. Delete the link, then make the folder anew, open to SYSTEM and "
                    "the Administrators only."};
    const std::string user = files.RunningUserSid();
    // The "*.rules" path serves only the wording of the refusal; the entry itself carries the
    // folder.
    if (std::string refusal = FolderRefusal(held, folder + "\\*.rules", user, true);
        !refusal.empty())
        return {{{folder, {std::nullopt, std::move(refusal)}}}, {}};
    std::vector<std::string> names = held.Folder->Names().value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return AsciiUpper(a) < AsciiUpper(b);
    });
    std::vector<FoundCatalogue> found;
    for (const std::string& name : names) {
        constexpr std::string_view Extension = ".rules";
        // The length test comes first, as the subtraction would wrap around for a shorter name. It
        // also passes over a file called just ".rules", while "a.RULES" is taken.
        if (name.size() <= Extension.size() ||
            !SameTextAscii(std::string_view(name).substr(name.size() - Extension.size()),
                           Extension))
            continue;
        const std::string path = folder + "\\" + name;
        // A refused catalogue stays in the list with its reason, and the others are still read.
        found.push_back({path, ReadHeld(*held.Folder, name, path, user, true)});
    }
    return {std::move(found), {}};
}

} // namespace quorvex
