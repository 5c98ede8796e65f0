#include "review/Removal.h"

#include "core/Text.h"
#include "scan/ScanRegistry.h"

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
        : ctx_(ctx), registry_(ctx.System.CreateRegistry(RegAccess::ReadWrite)) {}

    void Remove(int kind, const spyware& finding) {
        switch (kind) {
        case KindFile:
            RemoveFile(finding);
            break;
        case KindRegistry:
            RemoveRegistryEntry(finding);
            break;
        case KindFolder:
            RemoveFolder(finding.ItemPath);
            break;
        case KindProcess:
            // The memory stage ended the process already; what is left is its
            // file, when the process list named it by its full path. A bare
            // name is never looked up in the current folder.
            if (!ExtractFileDrive(finding.ItemPath).empty())
                RemoveFile(finding);
            break;
        default:
            break;
        }
    }

    // Lines of the message box: an empty line, then one per file that resisted.
    const std::vector<std::string>& Undeletable() const { return undeletable_; }

  private:
    void RemoveFile(const spyware& finding) {
        ctx_.System.Pause(FilePause);
        if (!ctx_.System.FileExists(finding.ItemPath))
            return;
        // Spyware marks its files read-only, hidden or system to resist removal.
        ctx_.System.ClearProtectingAttributes(finding.ItemPath);
        if (!ctx_.System.DeleteFile(finding.ItemPath))
            undeletable_.push_back(finding.ItemPath + " (" + finding.Family + ")");
    }

    void RemoveRegistryEntry(const spyware& finding) {
        Registry& registry = *registry_;
        ctx_.System.Pause(RegistryPause);
        registry.SetRoot(RootKeyFromName(finding.RootKey));
        if (!finding.ValueName.empty()) {
            if (registry.KeyExists(finding.ItemPath) && registry.OpenKey(finding.ItemPath, false) &&
                registry.ValueExists(finding.ValueName))
                registry.DeleteValue(finding.ValueName);
        } else {
            ctx_.System.Pause(RegistryKeyExtraPause);
            if (registry.KeyExists(finding.ItemPath))
                registry.DeleteKey(finding.ItemPath);
        }
        registry.CloseKey();
    }

    void RemoveFolder(const std::string& path) {
        if (!ctx_.System.DirectoryExists(path))
            return;
        ui::Gauge& progress = ctx_.Form4.GradProgress1;
        DeleteFolder(ctx_.System, progress, path);
        progress.Repaint();
        ctx_.System.RemoveDirectory(path);
        progress.Repaint();
    }

    RemovalContext& ctx_;
    std::unique_ptr<Registry> registry_;
    std::vector<std::string> undeletable_{""};
};

std::string UndeletableMessage(const std::vector<std::string>& lines) {
    std::string text = "Warning!The following module(s) could neither be deleted nor unloaded:\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    text += "\r\nPlease reboot your system, then run Quorvex again.";
    return text;
}

} // namespace

void RemoveSelected(RemovalContext& ctx) {
    TForm4& window = ctx.Form4;
    ui::Gauge& progress = window.GradProgress1;
    progress.SetPosition(0);
    window.CentreOn(ctx.MainWindow);
    window.Show();

    RowRemover remover(ctx);
    const int rows = ctx.PTListView1.Count();
    progress.SetMax(rows - 1);
    window.Repaint();
    window.ShadowLabel1.Repaint();

    for (int position = 0; position < rows; ++position) {
        progress.StepIt();
        progress.Repaint();
        const ui::ListItem& row = ctx.PTListView1.Item(position);
        if (!row.Checked || row.Data < 1 || row.Data > MaxFindings)
            continue;
        remover.Remove(row.ImageIndex, ctx.State.SpywareTable[static_cast<std::size_t>(row.Data)]);
    }

    if (remover.Undeletable().size() > 1)
        ctx.System.ShowErrorMessage(UndeletableMessage(remover.Undeletable()));
    window.Hide();
}

void DeleteFolder(SystemServices& system, ui::Gauge& progress, std::string_view path) {
    if (path.empty())
        return;
    FindData first;
    if (!system.FindFirst(std::string(path) + "\\*.*", first))
        return;
    progress.StepIt();
    progress.Repaint();
    system.DeleteTree(path);
    system.RemoveDirectory(path);
}

} // namespace quorvex
