#include "engine/scan/CacheFolders.h"

#include "engine/core/Text.h"
#include "engine/scan/BootDrive.h"

#include <array>
#include <string>

namespace quorvex {

namespace {

struct CacheFolderName {
    std::string_view Name; // upper case
    std::uint8_t Family;
    std::string_view Label;
};

constexpr std::array<CacheFolderName, 4> CacheFolderNames{{
    {"TIMESINK", FamilyTimeSink, "Conducent/Timesink cache folder detected:"},
    {"COMET", FamilyCometCursor, "CometCursor cache folder detected:"},
    {"ADCACHE", FamilyCydoor, "Cydoor cache folder detected:"},
    {"ADGATEWAY", FamilyTimeSink, "Conducent/Timesink cache folder detected:"},
}};

constexpr std::array<std::string_view, 2> AureateCacheDirectories{"\\amc", "\\amcdl"};

} // namespace

int CheckAureateCacheDirectories(ScanContext& ctx) {
    int found = 0;
    for (std::string_view suffix : AureateCacheDirectories) {
        const std::string path = ctx.State.WindowsDir + std::string(suffix);
        if (!ctx.Files.DirectoryExists(path))
            continue;
        ++found;
        ctx.AddFinding(FamilyAureate, KindFolder, "", path, "");
        ctx.LogLine(StyleHit, "Aureate cache directory found at " + path);
    }
    return found;
}

void TestCacheFolder(ScanContext& ctx, std::string_view parent, std::string_view name) {
    for (const CacheFolderName& cache : CacheFolderNames) {
        // The same as upper-casing a to z and comparing exactly.
        if (!SameTextAscii(name, cache.Name))
            continue;
        std::string path = std::string(parent) + std::string(name);
        ctx.State.CacheFolderList.push_back(path);
        ctx.AddFinding(cache.Family, KindFolder, "", path, "");
        ctx.LogLine(StyleHit, std::string(cache.Label) + path);
        return;
    }
}

} // namespace quorvex
