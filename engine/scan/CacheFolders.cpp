#include "engine/scan/CacheFolders.h"

#include "engine/scan/BootDrive.h"

#include <string>

namespace quorvex {

int CheckWindowsFolders(ScanContext& ctx) {
    int found = 0;
    for (const Rule* rule : ctx.Rules.WindowsFolders()) {
        const std::string path = ctx.State.WindowsDir + "\\" + rule->Name;
        if (!ctx.Files.DirectoryExists(path))
            continue;
        ++found;
        ctx.AddFinding(*rule, KindFolder, "", path, "");
        ctx.LogLine(StyleHit, rule->Label + path);
    }
    return found;
}

void TestCacheFolder(ScanContext& ctx, std::string_view parent, std::string_view name) {
    const Rule* rule = ctx.Rules.CacheFolderNamed(name);
    if (rule == nullptr)
        return;
    std::string path = std::string(parent) + std::string(name);
    ctx.State.CacheFolderList.push_back(path);
    ctx.AddFinding(*rule, KindFolder, "", path, "");
    ctx.LogLine(StyleHit, rule->Label + path);
}

} // namespace quorvex
