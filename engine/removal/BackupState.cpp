/*
 * Reads when a backup was last put back, adds up the bytes it takes, and words a byte count as a
 * size. PutBackMoment accepts a record only once the folder, then the file itself, pass
 * TrustProblem.
 */
#include "engine/removal/BackupState.h"

#include "engine/removal/BackupDeletion.h"
#include "engine/removal/BackupTrust.h"

namespace quorvex {

namespace {

// A record holds one moment; anything longer is none of ours.
constexpr std::size_t MaxRecordBytes = 64;

} // namespace

std::string PutBackMoment(HeldFolder& backup, std::string_view runningUserSid) {
    if (!TrustProblem(backup.Way().back().Security, runningUserSid).empty())
        return {};
    HeldFileReading record = backup.Read(PutBackRecordName, MaxRecordBytes);
    if (!record.Bytes || !TrustProblem(record.Security, runningUserSid).empty())
        return {};
    // The moment reads as a backup's name does.
    const std::string& moment = *record.Bytes;
    // BackupTime also takes names with more after a space; the length keeps a record to the bare
    // nineteen characters.
    return moment.size() == 19 && BackupTime(moment) ? moment : std::string();
}

std::uint64_t BytesWithin(HeldFolder& folder) {
    std::uint64_t bytes = 0;
    // A folder that cannot be listed or held adds nothing, so the sum may fall short but does not
    // fail.
    for (const std::string& name : folder.Names().value_or(std::vector<std::string>{})) {
        const SecurityReading entry = folder.Look(name);
        if (entry.ReparsePoint)
            continue;
        if (!entry.Directory)
            bytes += entry.Bytes;
        else if (HeldFolderResult held = folder.Hold(name); held.Folder)
            bytes += BytesWithin(*held.Folder);
    }
    return bytes;
}

std::string SizeText(std::uint64_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* units[] = {"KB", "MB", "GB", "TB"};
    std::size_t unit = 0;
    // In hundredths of the unit, cut, as Windows cuts them.
    std::uint64_t scaled = bytes * 100 / 1024;
    // Moves up at 1000, not 1024, to keep to three figures: 1024000 bytes are 100000 hundredths of
    // a KB, which become 97 of a MB, "0.97 MB".
    while (scaled >= 1000 * 100 && unit + 1 < std::size(units)) {
        scaled /= 1024;
        ++unit;
    }
    const std::uint64_t whole = scaled / 100, hundredths = scaled % 100;
    // Three figures: "1.50", "12.3", "140".
    std::string text = std::to_string(whole);
    if (whole < 100) {
        const std::uint64_t shown = whole < 10 ? hundredths : hundredths / 10;
        text += '.';
        // 1077 bytes are 105 hundredths: without the zero, "1.05 KB" would read "1.5 KB".
        if (whole < 10 && shown < 10)
            text += '0';
        text += std::to_string(shown);
    }
    text += ' ';
    text += units[unit];
    return text;
}

} // namespace quorvex
