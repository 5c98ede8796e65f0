#include "window/main/Report.h"

#include "engine/core/OutputFiles.h"

namespace quorvex {

std::string ReportText(const ui::RichLog& log) {
    std::string text;
    for (const auto& line : log.Lines()) {
        text += line.Text;
        text += "\r\n";
    }
    return text;
}

void SaveReport(const ui::RichLog& log, FileServices& files, DesktopServices& desktop) {
    FileDialogOptions options{"Save Report", "Textfiles", "*.TXT", "Report", "txt"};
    auto path = desktop.ChooseFileToSave(options);
    if (!path)
        return;
    if (ChangeResult written = files.WriteReportFile(*path, ReportText(log)); !written)
        desktop.ShowApplicationError(
            OutputFailureMessage(*path, files.LinkedFolderOnWay(*path), written));
}

} // namespace quorvex
