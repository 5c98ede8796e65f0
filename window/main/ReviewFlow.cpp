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
    page.StageCaption.SetCaption("Cleaning...");
    page.StageCaption.Repaint();
    if (ctx.State.ReviewBeforeRemoval) {
        ctx.ResultList.FillResultList();
        ctx.WizardPages.SetActivePageIndex(PageResults);
        return;
    }
    // Without the list every finding goes: for the rest of this run only, the
    // stored setting keeps the user's choice.
    ctx.State.CheckAllByDefault = true;
    ctx.ResultList.FillResultList();
    RemoveCheckedRows(ctx);
    page.VerdictLabel.Hide();
    page.VerdictImage.Hide();
    WriteRemovalResult(ctx.State, QuorvexRemovalTexts(), ctx.Report);
    page.ScanContinueButton.Hide();
    page.AllDoneButton.Show();
    page.AllDoneButton.SetFocus();
}

void ContinueFromResultListPage(ReviewContext& ctx) {
    RemoveCheckedRows(ctx);
    ctx.WizardPages.SetActivePageIndex(PageFinal);
}

} // namespace quorvex
