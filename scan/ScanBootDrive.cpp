#include "scan/BootDrive.h"

namespace quorvex {

void ScanBootDrive(ScanContext& ctx) {
    ctx.Controls.label2.SetCaption("Scanning bootdrive...");
    ctx.LogLine(StyleHeading, "");
    ctx.LogLine(StyleHeading, "Scanning bootdrive");
    ctx.LogLine(StyleHeading, "================");
    ctx.LogLine(StyleBold, "suspicious files found:");
    const int aureateCaches = CheckAureateCacheDirectories(ctx);
    ctx.Controls.Flatmemo1.Repaint();
    ctx.State.FoundFileList.clear();
    ctx.State.CacheFolderList.clear();
    malfunction(ctx);
    ctx.Controls.Label17.Hide();
    // Counted from what was found, not from SpywareCount: a full table of
    // findings takes no more, yet the lines above were still written.
    if (aureateCaches == 0 && ctx.State.CacheFolderList.empty() && ctx.State.FoundFileList.empty())
        ctx.LogLine(StylePlain, "none");
}

} // namespace quorvex
