#include "engine/scan/BootDrive.h"

namespace quorvex {

void ScanBootDrive(ScanContext& ctx) {
    ctx.Report.Stage("Scanning bootdrive...");
    ctx.LogLine(StyleHeading, "");
    ctx.LogLine(StyleHeading, "Scanning bootdrive");
    ctx.LogLine(StyleHeading, "================");
    ctx.LogLine(StyleBold, "suspicious files found:");
    const int windowsFolders = CheckWindowsFolders(ctx);
    ctx.Report.ShowLog();
    ctx.State.FoundFileList.clear();
    ctx.State.CacheFolderList.clear();
    WalkBootDrive(ctx);
    ctx.Report.Busy(false);
    // Counted from what was found, not from FindingCount: a full table of
    // findings takes no more, yet the lines above were still written.
    if (windowsFolders == 0 && ctx.State.CacheFolderList.empty() && ctx.State.FoundFileList.empty())
        ctx.LogLine(StylePlain, "none");
}

} // namespace quorvex
