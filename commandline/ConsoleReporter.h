#pragma once
// A scan and a removal as a console follows them: the log kept for the
// report and streamed line by line as the report holds it (unless standard
// output carries the JSON), the stage, the folders walked and the findings
// so far on the status line, and messages on standard error.
#include "commandline/HeadlessConsole.h"
#include "engine/core/LogText.h"
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"

#include <string>

namespace quorvex {

class ConsoleReporter : public RunReporter {
  public:
    ConsoleReporter(HeadlessConsole& console, const ProgramState& state)
        : console_(console), state_(state) {}

    // The log as the report holds it: every line followed by CR LF.
    std::string ReportText() const { return log_.ReportText(); }

    void ClearLog() override { log_.Clear(); }
    void LogTextSize(int) override {}
    void LogLine(std::uint8_t style, std::string_view text) override;
    void Stage(std::string_view caption) override;
    void ProgressMax(int) override { Refresh(); }
    void ProgressPosition(int) override { Refresh(); }
    void ProgressStep() override { Refresh(); }
    void FolderListed() override { Refresh(); }
    bool StopRequested() override;
    void ShowError(std::string_view text) override;

  private:
    // "Scanning bootdrive...  folders walked: 1200  findings: 7"
    void Refresh();

    HeadlessConsole& console_;
    const ProgramState& state_;
    LogText log_;
    std::string stage_;
    std::string shownStage_; // a new stage shows at once
};

} // namespace quorvex
