#include "engine/removal/DirectRemoval.h"

#include "engine/removal/FindingRows.h"

#include <algorithm>

namespace quorvex {

void RemoveEveryFinding(RemovalContext& ctx) {
    ctx.Report.Stage("Cleaning...");
    RemoveSelected(ctx, EveryFindingInListOrder(ctx.State));
    WriteRemovalResult(ctx.State, ctx.Texts, ctx.Report);
}

void WriteRemovalResult(const ProgramState& state, const RemovalTexts& texts, RunReporter& report) {
    const RemovalReport& removal = state.LastRemoval;
    report.LogTextSize(8);
    report.LogLine(StyleHeading, "\r\nResult:");
    report.LogLine(StyleHeading, "=======");
    report.LogLine(StyleHeading, "");
    const int left = ItemsLeft(removal);
    if (left == 0 && !state.FindingsTableFull) {
        report.LogLine(StyleBold, "Your System has been cleaned from any");
        report.LogLine(StyleBold, "Aureate and Conducent\\TimeSink Spyware references.");
    } else if (left > 0) {
        report.LogLine(StyleHit, std::to_string(left) + (left == 1 ? " item is" : " items are") +
                                     " still on your system:");
        for (const FindingOutcome& outcome : removal.Outcomes)
            if (outcome.Fate != RemovalFate::Removed)
                report.LogLine(
                    StyleHit,
                    SurvivorLine(state.Findings[static_cast<std::size_t>(outcome.FindingIndex)],
                                 outcome));
        if (removal.Refusal.empty())
            report.LogLine(StyleBold, texts.RetryAdvice);
        else
            for (std::size_t start = 0, end; start < removal.Refusal.size(); start = end + 2) {
                end = std::min(removal.Refusal.find("\r\n", start), removal.Refusal.size());
                report.LogLine(StyleBold, removal.Refusal.substr(start, end - start));
            }
    }
    if (state.FindingsTableFull)
        report.LogLine(StyleHit,
                       "The list of findings was full: the findings after the first 512 were not "
                       "removed. Another run will remove them.");
    if (!removal.BackupFolder.empty()) {
        report.LogLine(StylePlain, "");
        report.LogLine(StylePlain, "Removed items are saved in " + removal.BackupFolder);
        report.LogLine(StylePlain,
                       "To put them back, run: " + texts.RestoreCommand(removal.BackupFolder));
    }
    if (!removal.Note.empty()) {
        report.LogLine(StylePlain, "");
        report.LogLine(StylePlain, removal.Note);
    }
}

} // namespace quorvex
