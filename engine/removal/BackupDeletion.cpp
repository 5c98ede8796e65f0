/*
 * Deletes one backup folder with all it holds, and reads and compares the times in backup names.
 * DeleteBackup makes its checks first, each ending in a refusal while nothing has gone: the root,
 * then that the folder lies directly in it, then the folder's permissions and contents. After that
 * DeleteWithin empties the folder, the manifest goes next and the folder itself last, and a
 * failure is listed in Left instead of refused. BackupTime turns a name into a LocalTime, and
 * OlderThanDays compares two of them in seconds.
 */
#include "engine/removal/BackupDeletion.h"

#include "engine/core/BackupLocation.h"
#include "engine/core/RemovalOutcome.h"
#include "engine/core/Text.h"
#include "engine/removal/Backup.h"
#include "engine/removal/BackupTrust.h"

#include <charconv>
#include <cstdint>

namespace quorvex {

namespace {

// whatIsWrong is a phrase without a full stop. The text promises that nothing was deleted, so it
// fits only before the first deletion.
std::string Refused(const std::string& folder, const std::string& whatIsWrong) {
    return "The backup " + folder + " is not deleted: " + whatIsWrong + ". Nothing was deleted.";
}

// Deletes what the held folder holds but the entry named last, each folder
// emptied while held and deleted once let go; a link is neither entered nor
// deleted. Each entry that stays is named in left; true when all went.
bool DeleteWithin(HeldFolder& folder, const std::string& path, std::vector<std::string>& left,
                  std::string_view last = {}) {
    std::optional<std::vector<std::string>> names = folder.Names();
    if (!names) {
        left.push_back(path + ": cannot be listed");
        return false;
    }
    bool all = true;
    // An entry that stays does not end the loop: the others are still deleted, and all only
    // remembers that this folder cannot go.
    for (const std::string& name : *names) {
        if (name == last)
            continue;
        const std::string inside = path + "\\" + name;
        const SecurityReading entry = folder.Look(name);
        if (entry.ReparsePoint) {
            left.push_back(inside + ": a link, left as it is");
            all = false;
            continue;
        }
        if (entry.Directory) {
            // Hold reports a link too, so an entry that became one after Look is still not
            // entered.
            HeldFolderResult held = folder.Hold(name);
            if (!held.Folder) {
                left.push_back(inside + ": " +
                               (held.Link.empty() ? held.Failure.Text() : "a link, left as it is"));
                all = false;
                continue;
            }
            // last is not passed down: a file with the manifest's name deeper in the backup is
            // deleted like any other.
            const bool emptied = DeleteWithin(*held.Folder, inside, left);
            held.Folder.reset(); // let go, so that it can be deleted
            if (!emptied) {
                all = false; // what stays in it is named
                continue;
            }
        }
        if (ChangeResult deleted = folder.Delete(name); !deleted) {
            left.push_back(inside + ": " + deleted.Text());
            all = false;
        }
    }
    return all;
}

// True when reading stops at the very end of the text: "07" gives 7, while "7x" fails because
// reading stops at the x.
bool ReadNumber(std::string_view text, int& number) {
    return std::from_chars(text.data(), text.data() + text.size(), number).ptr ==
           text.data() + text.size();
}

// Days since 1970-01-01 of a date (the proleptic Gregorian calendar).
std::int64_t DayNumber(int year, int month, int day) {
    // January and February count as the end of the year before, so a leap day is the last day of
    // its year and shifts no other month.
    year -= month <= 2;
    // Division cuts towards zero, so a negative year is lowered by 399 first to land in the
    // 400-year era that contains it.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Days before the month, counted from March: April is month 1, (153 + 2) / 5 = 31, and May is
    // month 2, 308 / 5 = 61.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

std::int64_t SecondsOf(const LocalTime& t) {
    return DayNumber(t.Year, t.Month, t.Day) * 86400 + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

} // namespace

BackupDeletion DeleteBackup(FileServices& files, const std::string& folder) {
    BackupDeletion result;
    const std::string root = BackupRoot(files);
    // The root stays held to the end, because the backup is opened and finally deleted by name
    // through it.
    HeldFolderResult heldRoot = files.HoldFolder(root);
    if (!heldRoot.Folder) {
        result.Refusal =
            Refused(folder, heldRoot.Missing ? "there is no backup folder " + root
                                             : "its folder " + root + " cannot be opened");
        return result;
    }
    HeldFolder& rootFolder = *heldRoot.Folder;
    const std::string user = files.RunningUserSid();
    if (std::string problem = TrustProblem(rootFolder.Way().back().Security, user);
        !problem.empty()) {
        result.Refusal = Refused(folder, root + " " + problem);
        return result;
    }
    // The folder named lies in the root when the folder above it is the
    // root itself, whatever form of its path was given.
    HeldFolderResult parent = files.HoldFolder(ExtractFileDir(folder));
    if (!parent.Folder ||
        parent.Folder->Way().back().Identity != rootFolder.Way().back().Identity) {
        result.Refusal = Refused(folder, "only a backup directly in " + root +
                                             " is deleted; delete another folder by hand");
        return result;
    }
    parent.Folder.reset();
    const std::string name = ExtractFileName(folder);
    // Opened through the held root rather than by the path given, so the folder checked and
    // emptied is the one in that root.
    HeldFolderResult held = rootFolder.Hold(name);
    if (!held.Folder) {
        result.Refusal =
            Refused(folder, held.Missing ? std::string("it does not exist")
                            : held.Link.empty()
                                ? "it cannot be opened (" + std::string(held.Failure.Text()) + ")"
                                : std::string("it is a link to another place"));
        return result;
    }
    if (std::string problem = TrustProblem(held.Folder->Way().back().Security, user);
        !problem.empty()) {
        result.Refusal =
            Refused(folder, "it " + problem + ", so it may hold what no removal saved");
        return result;
    }
    if (!HoldsABackup(*held.Folder)) {
        result.Refusal = Refused(folder, "it holds nothing a removal saves, so it is no backup");
        return result;
    }
    // The manifest, where there is one, goes last: a backup deleted in part
    // is still listed, and can be deleted again once what stayed is dealt with.
    bool emptied = DeleteWithin(*held.Folder, folder, result.Left, ManifestName);
    // Any state but Missing leads to an attempt, so a manifest that cannot be read is either
    // deleted or named in Left.
    if (emptied && held.Folder->Look(ManifestName).Status != SecurityReading::State::Missing) {
        if (ChangeResult deleted = held.Folder->Delete(ManifestName); !deleted) {
            result.Left.push_back(folder + "\\" + std::string(ManifestName) + ": " +
                                  deleted.Text());
            emptied = false;
        }
    }
    // Let go before the root deletes it, as DeleteWithin does with each folder inside.
    held.Folder.reset();
    if (!emptied)
        return result;
    if (ChangeResult deleted = rootFolder.Delete(name); deleted)
        result.Deleted = true;
    else
        result.Left.push_back(folder + ": " + deleted.Text());
    return result;
}

std::optional<LocalTime> BackupTime(std::string_view name) {
    // "yyyy-mm-dd hh.mm.ss", then perhaps " (N)".
    if (name.size() < 19 || (name.size() > 19 && name[19] != ' '))
        return std::nullopt;
    LocalTime t;
    // Where each field starts; the year takes four characters and the others two. In "2026-12-13
    // 19.30.05" the day 13 is at 8 and the second 05 at 17.
    const std::pair<std::size_t, int*> fields[] = {{0, &t.Year},  {5, &t.Month},   {8, &t.Day},
                                                   {11, &t.Hour}, {14, &t.Minute}, {17, &t.Second}};
    for (const auto& [at, field] : fields)
        if (!ReadNumber(name.substr(at, at == 0 ? 4 : 2), *field))
            return std::nullopt;
    if (name[4] != '-' || name[7] != '-' || name[10] != ' ' || name[13] != '.' || name[16] != '.' ||
        t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > 31 || t.Hour > 23 || t.Minute > 59 ||
        t.Second > 59)
        return std::nullopt;
    return t;
}

bool OlderThanDays(const LocalTime& made, const LocalTime& now, int days) {
    // Exactly the limit is not older: for 30 days, 2592000 seconds give false and 2592001 true.
    // The product is made in 64 bits, as 32 would overflow from 24856 days on.
    return SecondsOf(now) - SecondsOf(made) > std::int64_t{days} * 86400;
}

} // namespace quorvex
