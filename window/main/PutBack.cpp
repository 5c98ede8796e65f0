#include "window/main/PutBack.h"

#include "engine/core/Text.h"

#include <functional>

namespace quorvex {

namespace {

// "the 4 items" of the backup, or "2 of the 4 items" when only some go.
std::string Question(const BackupSummary& backup, const std::vector<std::string>& only) {
    const auto chosen = static_cast<int>(only.size());
    const std::string some = !only.empty() && chosen != backup.Items
                                 ? std::to_string(chosen) + " of the "
                                 : std::string("the ");
    return "Put back " + some + std::to_string(backup.Items) +
           (backup.Items == 1 ? " item" : " items") + " of the backup made " + backup.Name +
           "?\r\nEach goes back to where it came from. What is there again is left as it is "
           "and named.";
}

// The progress window in front of the main window while the restore runs;
// a close asked for there (Alt+F4) is noted.
class ProgressShown {
  public:
    ProgressShown(RemovalWindow& window, bool& closeAsked) : window_(window) {
        ProgressForm& form = window_.RemovalProgress;
        refuseClose_ = std::move(form.OnCloseQuery);
        form.OnCloseQuery = [&closeAsked] {
            closeAsked = true;
            return false;
        };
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
        window_.RemovalProgress.OnCloseQuery = std::move(refuseClose_);
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

  private:
    RemovalWindow& window_;
    std::string removing_;
    std::function<bool()> refuseClose_;
};

} // namespace

BackupSummary SummaryOf(SystemServices& system, const std::string& folder) {
    for (BackupSummary& backup : ListBackups(system, system))
        if (backup.Folder == folder)
            return backup;
    return {folder, ExtractFileName(folder), 0};
}

bool PutBack(PutBackContext& ctx, const BackupSummary& backup,
             const std::vector<std::string>& only) {
    // Nothing to ask about a backup the list could not read.
    if (!backup.Problem.empty()) {
        ctx.Desktop.ShowErrorMessage(UnreadableBackupText(backup.Folder, backup.Problem));
        return false;
    }
    if (!ctx.Desktop.AskYesNo(Question(backup, only)))
        return false;
    RestoreResult result;
    bool closeAsked = false;
    {
        ProgressShown progress(ctx.Progress, closeAsked);
        result = RestoreBackup(ctx.System, ctx.System, ctx.System, backup.Folder, only);
        // Keys pressed meanwhile reach the progress window, not the result.
        ctx.Desktop.ProcessMessages();
    }
    if (!result.Refusal.empty())
        ctx.Desktop.ShowErrorMessage(result.Refusal);
    else if (!result.Readable)
        ctx.Desktop.ShowErrorMessage(UnreadableBackupText(backup.Folder, result.Problem));
    else {
        ctx.Result.Fill(backup.Folder, result);
        ctx.Result.ShowModal();
    }
    if (closeAsked)
        ctx.MainWindow.Close();
    return true;
}

} // namespace quorvex
