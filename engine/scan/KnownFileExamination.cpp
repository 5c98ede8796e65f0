#include "engine/scan/KnownFileExamination.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quorvex {

namespace {

// What a lookup by each known name in the folder would return: catalogue
// order first, then the folder's listing order.
void ReportKnownFiles(ScanContext& ctx, const std::string& folder,
                      const std::vector<KnownFileEntry>& entries) {
    std::vector<std::pair<std::uint32_t, std::size_t>> hits; // row, entry
    for (std::size_t entry = 0; entry < entries.size(); ++entry)
        for (std::uint32_t row : entries[entry].Rows)
            hits.emplace_back(row, entry);
    std::sort(hits.begin(), hits.end());
    for (auto [row, entry] : hits) {
        const Rule& rule = *ctx.Rules.KnownFiles()[row];
        const std::string path = folder + "\\" + entries[entry].Name;
        ctx.State.FoundFileList.push_back(path);
        ctx.AddFinding(rule, KindFile, "", path, "");
        ctx.LogLine(StyleHit, rule.Label + path);
    }
}

} // namespace

void ExamineKnownFiles(ScanContext& ctx, const KnownFilesByFolder& known) {
    const std::size_t count = ctx.State.FolderList.size();
    auto next = known.begin();
    for (std::size_t index = 0; index < count; ++index) {
        ctx.Report.ProgressStep();
        if (next != known.end() && next->FolderIndex == index) {
            ReportKnownFiles(ctx, ctx.State.FolderList[index], next->Entries);
            ++next;
        }
        if (ctx.Report.StopRequested())
            return;
    }
}

} // namespace quorvex
