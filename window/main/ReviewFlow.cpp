#include "window/main/ReviewFlow.h"

#include "commandline/QuorvexTexts.h"
#include "engine/removal/DirectRemoval.h"
#include "engine/removal/Removal.h"
#include "window/main/Pages.h"

namespace quorvex {

namespace {

void RemoveCheckedRows(ReviewContext& ctx) {
    RemovalContext removal{ctx.State,  ctx.System, ctx.System,
                           ctx.System, ctx.System, QuorvexRemovalTexts(),
                           ctx.Report};
    RemoveSelected(removal, ctx.ResultList.RemovalRows());
    const std::string& backup = ctx.State.LastRemoval.BackupFolder;
    ctx.FinalBackupNote.SetCaption("Removed items are saved in " + backup);
    ctx.FinalBackupNote.SetVisible(!backup.empty());
    ctx.FinalRestoreLink.SetVisible(!backup.empty());
}

} // namespace

void ContinueFromScanLogPage(ReviewContext& ctx) {
    ScanLogPageControls& page = ctx.ScanLog;
    page.label2.SetCaption("Cleaning...");
    page.label2.Repaint();
    if (ctx.State.showlist) {
        ctx.ResultList.FillResultList();
        ctx.PageControl1.SetActivePageIndex(PageResults);
        return;
    }
    // Without the list every finding goes: for the rest of this run only, the
    // stored setting keeps the user's choice.
    ctx.State.markallbydefault = true;
    ctx.ResultList.FillResultList();
    RemoveCheckedRows(ctx);
    page.Label4.Hide();
    page.Image2.Hide();
    WriteRemovalResult(ctx.State, QuorvexRemovalTexts(), ctx.Report);
    page.SpeedButton2.Hide();
    page.SpeedButton3.Show();
}

void ContinueFromResultListPage(ReviewContext& ctx) {
    RemoveCheckedRows(ctx);
    ctx.PageControl1.SetActivePageIndex(PageFinal);
}

} // namespace quorvex
