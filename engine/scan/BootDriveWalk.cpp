#include "engine/core/Text.h"
#include "engine/scan/BootDrive.h"
#include "engine/scan/FolderWalk.h"
#include "engine/scan/KnownFileExamination.h"

namespace quorvex {

// The walk cannot know how many folders it will meet: the bar runs against
// a fixed 40 while it walks, then against the folder count while examining.
constexpr int WalkGaugeMax = 40;

void WalkBootDrive(ScanContext& ctx) {
    ctx.State.FolderList.clear();
    ctx.Report.ProgressMax(WalkGaugeMax);
    const std::string drive = ExtractFileDrive(ctx.Files.WindowsDirectory());
    const KnownFilesByFolder known = WalkFolderTree(ctx, drive);
    ctx.Report.ProgressMax(static_cast<int>(ctx.State.FolderList.size()));
    ctx.Report.ProgressPosition(0);
    ctx.Report.Stage("Examining files...");
    ExamineKnownFiles(ctx, known);
}

} // namespace quorvex
