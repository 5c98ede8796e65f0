#include "review/ReviewFlow.h"

#include "app/Pages.h"
#include "core/ScanLog.h"
#include "review/Removal.h"

#include <algorithm>

namespace quorvex {

namespace {

void RemoveCheckedRows(ReviewContext& ctx) {
    RemovalContext removal{ctx.State, ctx.System, ctx.ResultList.PTListView1, ctx.Form4,
                           ctx.MainWindow};
    RemoveSelected(removal);
    const std::string& backup = ctx.State.LastRemoval.BackupFolder;
    ctx.FinalBackupNote.SetCaption("Removed items are saved in " + backup +
                                   "\r\nTo put them back, run: quorvex.exe --restore");
    ctx.FinalBackupNote.SetVisible(!backup.empty());
}

// The result block of the direct road: the cleaned verdict only when nothing
// is left, otherwise how many items are left and why; then where the backup is.
void WriteRemovalResult(ui::RichLog& log, const ProgramState& state, SystemServices& system) {
    const RemovalReport& report = state.LastRemoval;
    log.SetSelSize(8);
    LogLine(log, StyleHeading, "\r\nResult:");
    LogLine(log, StyleHeading, "=======");
    LogLine(log, StyleHeading, "");
    const int left = ItemsLeft(report);
    if (left == 0 && !state.SpywareTableFull) {
        LogLine(log, StyleBold, "Your System has been cleaned from any");
        LogLine(log, StyleBold, "Aureate and Conducent\\TimeSink Spyware references.");
    } else if (left > 0) {
        LogLine(log, StyleHit,
                std::to_string(left) + (left == 1 ? " item is" : " items are") +
                    " still on your system:");
        for (const FindingOutcome& outcome : report.Outcomes)
            if (outcome.Fate != RemovalFate::Removed)
                LogLine(log, StyleHit,
                        SurvivorLine(state.SpywareTable[static_cast<std::size_t>(outcome.Finding)],
                                     outcome));
        if (report.Refusal.empty())
            LogLine(log, StyleBold, system.RetryAdvice());
        else
            for (std::size_t start = 0, end; start < report.Refusal.size(); start = end + 2) {
                end = std::min(report.Refusal.find("\r\n", start), report.Refusal.size());
                LogLine(log, StyleBold, report.Refusal.substr(start, end - start));
            }
    }
    if (state.SpywareTableFull)
        LogLine(log, StyleHit,
                "The list of findings was full: the findings after the first 512 were not "
                "removed. Another run will remove them.");
    if (!report.BackupFolder.empty()) {
        LogLine(log, StylePlain, "");
        LogLine(log, StylePlain, "Removed items are saved in " + report.BackupFolder);
        LogLine(log, StylePlain,
                "To put them back, run: " + system.RestoreCommand(report.BackupFolder));
    }
    if (!report.Note.empty()) {
        LogLine(log, StylePlain, "");
        LogLine(log, StylePlain, report.Note);
    }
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
    WriteRemovalResult(page.Flatmemo1, ctx.State, ctx.System);
    page.SpeedButton2.Hide();
    page.SpeedButton3.Show();
}

void ContinueFromResultListPage(ReviewContext& ctx) {
    RemoveCheckedRows(ctx);
    ctx.PageControl1.SetActivePageIndex(PageFinal);
}

} // namespace quorvex
