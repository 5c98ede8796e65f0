#include "engine/scan/KnownFileExamination.h"

#include <string>

namespace quorvex {

namespace {

// What thirty lookups by name in the folder would return, table order first,
// then the folder's listing order.
void ReportKnownFiles(ScanContext& ctx, const std::string& folder,
                      const std::vector<KnownFileEntry>& entries) {
    for (std::size_t row = 0; row < KnownFiles.size(); ++row) {
        for (const KnownFileEntry& entry : entries) {
            if ((entry.Rows & (KnownFileRows{1} << row)) == 0)
                continue;
            const std::string path = folder + "\\" + entry.Name;
            ctx.State.FoundFileList.push_back(path);
            ctx.AddFinding(KnownFiles[row].Family, KindFile, "", path, "");
            ctx.LogLine(StyleHit, std::string(KnownFiles[row].Label) + path);
        }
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
