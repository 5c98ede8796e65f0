#include "review/ReviewFlow.h"

#include "app/Pages.h"
#include "core/ScanLog.h"
#include "review/Removal.h"

namespace quorvex {

namespace {

void RemoveCheckedRows(ReviewContext& ctx) {
    RemovalContext removal{ctx.State, ctx.System, ctx.ResultList.PTListView1, ctx.Form4,
                           ctx.MainWindow};
    RemoveSelected(removal);
}

void WriteCleanedResult(ui::RichLog& log) {
    log.SetSelSize(8);
    LogLine(log, StyleHeading, "\r\nResult:");
    LogLine(log, StyleHeading, "=======");
    LogLine(log, StyleHeading, "");
    LogLine(log, StyleBold, "Your System has been cleaned from any");
    LogLine(log, StyleBold, "Aureate and Conducent\\TimeSink Spyware references.");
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
    WriteCleanedResult(page.Flatmemo1);
    page.SpeedButton2.Hide();
    page.SpeedButton3.Show();
}

void ContinueFromResultListPage(ReviewContext& ctx) {
    RemoveCheckedRows(ctx);
    ctx.PageControl1.SetActivePageIndex(PageFinal);
}

} // namespace quorvex
