#include "window/main/PutBack.h"

#include "engine/core/Text.h"

namespace quorvex {

namespace {

std::string Question(const BackupSummary& backup) {
    return "Put back the " + std::to_string(backup.Items) +
           (backup.Items == 1 ? " item" : " items") + " of the backup made " + backup.Name +
           "?\r\nEach goes back to where it came from. What is there again is left as it is "
           "and named.";
}

// The restore's own words, as the command line prints them.
std::string Outcome(const std::string& folder, const RestoreResult& result) {
    std::string text;
    if (!result.Note.empty())
        text += result.Note + "\r\n\r\n";
    text += RestoredText(folder, result);
    for (const std::string& skipped : result.Skipped)
        text += "\r\nSkipped " + skipped;
    return text;
}

// The progress window in front of the main window while the restore runs.
class ProgressShown {
  public:
    explicit ProgressShown(RemovalWindow& window) : window_(window) {
        ProgressForm& form = window_.RemovalProgress;
        removing_ = form.RemovingLabel.Caption();
        form.RemovingLabel.SetCaption("Putting back saved items..");
        form.RemovalBar.SetPosition(0);
        form.CentreOn(window_.MainWindow);
        form.Show();
        form.Repaint();
    }
    ~ProgressShown() {
        window_.RemovalProgress.Hide();
        window_.RemovalProgress.RemovingLabel.SetCaption(removing_);
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

  private:
    RemovalWindow& window_;
    std::string removing_;
};

} // namespace

BackupSummary SummaryOf(SystemServices& system, const std::string& folder) {
    for (BackupSummary& backup : ListBackups(system))
        if (backup.Folder == folder)
            return backup;
    return {folder, ExtractFileName(folder), 0};
}

bool PutBack(PutBackContext& ctx, const BackupSummary& backup) {
    if (!ctx.Desktop.AskYesNo(Question(backup)))
        return false;
    RestoreResult result;
    {
        ProgressShown progress(ctx.Progress);
        result = RestoreBackup(ctx.System, ctx.System, backup.Folder);
    }
    if (!result.Refusal.empty())
        ctx.Desktop.ShowErrorMessage(result.Refusal);
    else if (!result.Readable)
        ctx.Desktop.ShowErrorMessage(UnreadableBackupText(backup.Folder));
    else
        ctx.Desktop.ShowInformation(Outcome(backup.Folder, result));
    return true;
}

} // namespace quorvex
