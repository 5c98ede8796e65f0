#include "scan/BootDrive.h"

namespace quorvex {

void ScanBootDrive(ScanContext& ctx) {
    const int countBefore = ctx.State.SpywareCount;
    ctx.Controls.label2.SetCaption("Scanning bootdrive...");
    ctx.LogLine(StyleHeading, "");
    ctx.LogLine(StyleHeading, "Scanning bootdrive");
    ctx.LogLine(StyleHeading, "================");
    ctx.LogLine(StyleBold, "suspicious files found:");
    CheckAureateCacheDirectories(ctx);
    ctx.Controls.Flatmemo1.Repaint();
    ctx.State.FoundFileList.clear();
    ctx.State.CacheFolderList.clear();
    malfunction(ctx);
    ctx.Controls.Label17.Hide();
    if (ctx.State.SpywareCount == countBefore)
        ctx.LogLine(StylePlain, "none");
}

} // namespace quorvex
