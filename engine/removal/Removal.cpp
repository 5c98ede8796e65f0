#include "engine/removal/Removal.h"

#include "engine/core/RegistryRoots.h"
#include "engine/core/Text.h"
#include "engine/core/Utf16.h"
#include "engine/removal/Backup.h"
#include "engine/removal/BackupTrust.h"
#include "engine/removal/RestartWay.h"

#include <string>
#include <vector>

namespace quorvex {

namespace {

// Waits before each deletion of a checked row: 4 ms for a file, 8 ms for a
// registry value, 18 ms for a registry key.
constexpr unsigned FilePause = 4;
constexpr unsigned RegistryPause = 8;
constexpr unsigned RegistryKeyExtraPause = 10;

class RowRemover {
  public:
    explicit RowRemover(RemovalContext& ctx)
        : ctx_(ctx), sharedHolds_(ctx.Files.ShareHeldFolders()),
          registry_(ctx.Registries.CreateRegistry(RegAccess::ReadWrite)),
          backup_(ctx.Files, ctx.Clock, ctx.Texts) {}

    void Remove(int index, int kind, const Finding& finding) {
        switch (kind) {
        case KindFile:
            RemoveFile(index, finding);
            break;
        case KindRegistry:
            RemoveRegistryEntry(index, finding);
            break;
        case KindFolder:
            RemoveFolder(index, finding);
            break;
        case KindProcess:
            // The memory stage ended the process already; what is left is its
            // file, when the process list named it by its full path. A bare
            // name is never looked up in the current folder.
            if (!ExtractFileDrive(finding.ItemPath).empty())
                RemoveFile(index, finding);
            break;
        default:
            break;
        }
    }

    // Every item reported as removed is looked for once more, after the
    // registry changes the system held back are written (each registry
    // file kept in the backup first): what could not be written is found.
    RemovalReport Finish() {
        const ChangeResult committed = ctx_.Registries.CommitRegistryChanges(
            [this](const std::string& file) { return backup_.KeepRegistryFile(file); });
        for (FindingOutcome& outcome : outcomes_)
            if (outcome.Fate == RemovalFate::Removed && StillThere(FindingOf(outcome))) {
                // A registry file the backup could not keep keeps its entries.
                const ChangeResult why = backup_.Stopped().value_or(
                    committed ? ChangeResult::Failed(SurvivalReason::Other) : committed);
                outcome.Fate = RemovalFate::Survived;
                outcome.Reason = why.Reason();
                outcome.Code = why.Code();
            }
        backup_.Close();
        sharedHolds_.reset();
        backup_.DiscardIfEmpty();
        RemovalReport report;
        report.Ran = true;
        report.Stopped = backup_.Stopped().has_value();
        if (!backup_.Empty())
            report.BackupFolder = backup_.Folder();
        report.Outcomes = std::move(outcomes_);
        return report;
    }

  private:
    const Finding& FindingOf(const FindingOutcome& outcome) const {
        return ctx_.State.Findings[static_cast<std::size_t>(outcome.FindingIndex)];
    }

    bool StillThere(const Finding& finding) {
        if (finding.Kind == KindRegistry) {
            const std::optional<RegRoot> root = ParseRootKeyName(finding.RootKey);
            if (!root)
                return true; // nothing under no root was touched
            Registry& registry = *registry_;
            registry.SetRoot(*root);
            bool there = finding.ValueName.empty() ? registry.KeyExists(finding.ItemPath)
                                                   : registry.OpenKey(finding.ItemPath, false) &&
                                                         registry.ValueExists(finding.ValueName);
            registry.CloseKey();
            return there;
        }
        return ctx_.Files.FileExists(finding.ItemPath) ||
               ctx_.Files.DirectoryExists(finding.ItemPath);
    }

    // After the backup stopped, what is still in place stays there.
    bool LeftForStoppedBackup(int index) {
        if (!backup_.Stopped())
            return false;
        Record(index, RemovalFate::Survived, false, SurvivalReason::NotSaved);
        return true;
    }

    void Record(int index, RemovalFate fate, bool saved, SurvivalReason reason,
                SystemError code = {}) {
        outcomes_.push_back({index, fate, saved, reason, code});
    }

    // With the result's reason and the system's code.
    void Record(int index, RemovalFate fate, bool saved, const ChangeResult& failure) {
        Record(index, fate, saved, failure.Reason(), failure.Code());
    }

    void Record(int index, const ChangeResult& result, bool saved) {
        Record(index, result ? RemovalFate::Removed : RemovalFate::Survived, saved, result);
    }

    void RemoveFile(int index, const Finding& finding) {
        ctx_.Processes.Pause(FilePause);
        const std::string& path = finding.ItemPath;
        if (!ctx_.Files.FileExists(path)) {
            // It may have gone into the backup with its folder.
            Record(index, RemovalFate::Removed, InsideSavedFolder(path), SurvivalReason::None);
            return;
        }
        if (LeftForStoppedBackup(index))
            return;
        ChangeResult moved = backup_.MoveIn("file", finding);
        if (moved.Reason() == SurvivalReason::LinkNotRemovable) {
            RemoveLink(index, ctx_.Files.DeleteFile(path));
            return;
        }
        if (moved.Reason() != SurvivalReason::InUse) {
            Record(index, moved, static_cast<bool>(moved));
            return;
        }
        // Left to a deletion at restart only where no one else can aim it.
        if (!NoOneElseCanAim(ctx_.Files, path)) {
            Record(index, RemovalFate::Survived, false, SurvivalReason::InUseUnsafeWay);
            return;
        }
        // A file in use can often still be read: it is saved now and goes
        // when Windows starts again.
        if (ChangeResult copied = backup_.CopyIn(finding); !copied) {
            // A full disk stops the backup: that, not the restart, is what to mend.
            if (copied.Reason() == SurvivalReason::DiskFull)
                Record(index, RemovalFate::Survived, false, copied);
            else
                Record(index, RemovalFate::Survived, false, SurvivalReason::InUse);
            return;
        }
        if (ctx_.Files.DeleteAtRestart(path)) {
            Record(index, RemovalFate::RemovedAtRestart, true, SurvivalReason::InUse);
        } else {
            backup_.DropLast();
            Record(index, RemovalFate::Survived, false, SurvivalReason::InUse);
        }
    }

    // A link holds nothing to save: it goes itself, where the system lets it,
    // and what it leads to is never touched.
    void RemoveLink(int index, const ChangeResult& removed) {
        Record(index, removed ? RemovalFate::Removed : RemovalFate::Survived, false,
               removed ? SurvivalReason::None : SurvivalReason::LinkNotRemovable, removed.Code());
    }

    void RemoveRegistryEntry(int index, const Finding& finding) {
        Registry& registry = *registry_;
        ctx_.Processes.Pause(RegistryPause);
        const bool isValue = !finding.ValueName.empty();
        if (!isValue)
            ctx_.Processes.Pause(RegistryKeyExtraPause);
        // A root the registry does not have is no other root: left alone.
        const std::optional<RegRoot> root = ParseRootKeyName(finding.RootKey);
        if (!root) {
            Record(index, RemovalFate::Survived, false, SurvivalReason::Other);
            return;
        }
        registry.SetRoot(*root);
        bool there = registry.KeyExists(finding.ItemPath) &&
                     (!isValue || (registry.OpenKey(finding.ItemPath, false) &&
                                   registry.ValueExists(finding.ValueName)));
        registry.CloseKey();
        if (!there) {
            Record(index, RemovalFate::Removed, false, SurvivalReason::None);
            return;
        }
        if (LeftForStoppedBackup(index))
            return;
        // A tree that cannot be walked whole is neither saved nor touched.
        if (ChangeResult whole =
                isValue ? ChangeResult::Done() : registry.CheckKeyTree(finding.ItemPath);
            !whole) {
            Record(index, RemovalFate::Survived, false, whole);
            return;
        }
        if (ChangeResult saved = isValue ? backup_.ExportValue(registry, finding)
                                         : backup_.ExportKey(registry, finding);
            !saved) {
            Record(index, RemovalFate::Survived, false, saved);
            return;
        }
        registry.SetRoot(*root);
        // A key that cannot be opened for the change refuses it as a whole.
        ChangeResult deleted = isValue ? registry.OpenKey(finding.ItemPath, false)
                                       : registry.DeleteKey(finding.ItemPath);
        if (isValue && deleted)
            deleted = registry.DeleteValue(finding.ValueName);
        registry.CloseKey();
        if (deleted) {
            Record(index, RemovalFate::Removed, true, SurvivalReason::None);
            return;
        }
        bool kept = false;
        if (isValue)
            backup_.DropLast();
        else
            kept = !backup_.DropKeyIfUnchanged(registry, finding.RootKey, finding.ItemPath);
        Record(index, RemovalFate::Survived, kept, deleted);
    }

    void RemoveFolder(int index, const Finding& finding) {
        const std::string& path = finding.ItemPath;
        if (!ctx_.Files.DirectoryExists(path)) {
            Record(index, RemovalFate::Removed, false, SurvivalReason::None);
            return;
        }
        if (LeftForStoppedBackup(index))
            return;
        ctx_.Report.RemovalStep();
        ChangeResult moved = backup_.MoveIn("folder", finding);
        if (moved.Reason() == SurvivalReason::LinkNotRemovable)
            RemoveLink(index, ctx_.Files.RemoveDirectory(path));
        else
            Record(index, moved, static_cast<bool>(moved));
        if (moved)
            savedFolders_.push_back(path);
        ctx_.Report.ShowRemovalProgress();
    }

    bool InsideSavedFolder(const std::string& path) const {
        for (const std::string& folder : savedFolders_)
            if (path.size() > folder.size() && path[folder.size()] == '\\' &&
                SameTextAscii(std::string_view(path).substr(0, folder.size()), folder))
                return true;
        return false;
    }

    RemovalContext& ctx_;
    // The backup's folders and the items' folders, held once for all items.
    std::unique_ptr<SharedFolderHolds> sharedHolds_;
    std::unique_ptr<Registry> registry_;
    Backup backup_;
    std::vector<FindingOutcome> outcomes_;
    std::vector<std::string> savedFolders_; // moved into the backup whole
};

std::string FindingName(const Finding& finding) {
    if (finding.Kind != KindRegistry)
        return finding.ItemPath;
    const std::string key = finding.RootKey + "\\" + finding.ItemPath;
    return finding.ValueName.empty() ? key : ValueItemName(key, finding.ValueName);
}

// Files in use first, as the message always listed them, then every other
// item still in place with its reason.
std::string RemovalMessage(const ProgramState& state, const RemovalReport& report,
                           const std::string& retryAdvice) {
    std::string atRestart;
    std::string survivors;
    for (const FindingOutcome& outcome : report.Outcomes) {
        const Finding& finding = state.Findings[static_cast<std::size_t>(outcome.FindingIndex)];
        if (outcome.Fate == RemovalFate::RemovedAtRestart)
            atRestart += ShownText(finding.ItemPath) + " (" + finding.Family + ")\r\n";
        else if (outcome.Fate == RemovalFate::Survived)
            survivors += SurvivorLine(finding, outcome) + "\r\n";
    }
    if (atRestart.empty() && survivors.empty())
        return {};
    std::string text = "Warning!The following module(s) could neither be deleted nor unloaded:\r\n";
    text += "\r\n" + atRestart + survivors;
    if (report.Stopped)
        text += "\r\nThe backup could not be written on, so the removal stopped at the first "
                "item it could not save: that item and every one after it are still in place.\r\n";
    text += "\r\n" + retryAdvice;
    if (!atRestart.empty())
        text += "\r\nThe files listed without a reason are saved in the backup and will be "
                "removed when Windows restarts.";
    return text;
}

bool Checked(const RemovalRow& row) {
    return row.Checked && row.FindingIndex >= 1 && row.FindingIndex <= MaxFindings;
}

// Every checked finding stays where it is, unsaved.
RemovalReport Refused(const std::vector<RemovalRow>& rows, const std::string& refusal) {
    RemovalReport report;
    report.Ran = true;
    report.Refusal = refusal;
    for (const RemovalRow& row : rows)
        if (Checked(row))
            report.Outcomes.push_back(
                {row.FindingIndex, RemovalFate::Survived, false, SurvivalReason::NotSaved});
    return report;
}

} // namespace

std::string SurvivorLine(const Finding& finding, const FindingOutcome& outcome) {
    std::string reason = SurvivalReasonText(outcome.Reason, outcome.Code);
    if (outcome.Fate == RemovalFate::RemovedAtRestart)
        reason += ", removed when Windows restarts";
    return ShownText(FindingName(finding)) + " (" + finding.Family + "): " + reason;
}

int ItemsLeft(const RemovalReport& report) {
    int left = 0;
    for (const FindingOutcome& outcome : report.Outcomes)
        left += outcome.Fate != RemovalFate::Removed;
    return left;
}

void RemoveSelected(RemovalContext& ctx, const std::vector<RemovalRow>& rows) {
    ctx.Report.RemovalStarted();

    // Nothing goes unless it can be saved where no one else can change it.
    TrustCheck root = PrepareBackupRoot(ctx.Files);
    if (!root) {
        ctx.State.LastRemoval = Refused(rows, root.Refusal);
        ctx.Report.ShowError(root.Refusal);
        ctx.Report.RemovalEnded();
        return;
    }

    RowRemover remover(ctx);
    ctx.Report.RemovalSteps(static_cast<int>(rows.size()) - 1);
    for (const RemovalRow& row : rows) {
        ctx.Report.RemovalStep();
        if (!Checked(row))
            continue;
        remover.Remove(row.FindingIndex, row.Kind,
                       ctx.State.Findings[static_cast<std::size_t>(row.FindingIndex)]);
    }

    ctx.State.LastRemoval = remover.Finish();
    ctx.State.LastRemoval.Note = root.Note;
    std::string message = RemovalMessage(ctx.State, ctx.State.LastRemoval, ctx.Texts.RetryAdvice);
    if (!message.empty())
        ctx.Report.ShowError(message);
    ctx.Report.RemovalEnded();
}

} // namespace quorvex
