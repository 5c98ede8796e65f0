#include "commandline/ConsoleReporter.h"

#include "engine/core/Utf16.h"

namespace quorvex {

void ConsoleReporter::LogLine(std::uint8_t, std::string_view text) {
    log_.Add(ShownText(text), [this](std::string_view line) {
        if (!console_.StreamsLog())
            return;
        console_.Out(std::string(line) + "\r\n");
        Refresh(); // a line may bring a finding
    });
}

void ConsoleReporter::Stage(std::string_view caption) {
    stage_ = caption;
    Refresh();
}

bool ConsoleReporter::StopRequested() {
    Refresh();
    return false;
}

void ConsoleReporter::ShowError(std::string_view text) {
    console_.Error(text);
    console_.Error("\r\n");
}

void ConsoleReporter::Refresh() {
    ProgressLine* status = console_.Status();
    if (!status)
        return;
    std::string text = stage_ + "  folders walked: " + std::to_string(state_.FolderList.size()) +
                       "  findings: " + std::to_string(state_.FindingCount);
    if (stage_ == shownStage_) {
        status->Update(std::move(text));
    } else {
        shownStage_ = stage_;
        status->Show(std::move(text));
    }
}

} // namespace quorvex
