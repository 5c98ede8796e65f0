#include "fakes/RecordingReporter.h"

#include "engine/core/LogText.h"
#include "engine/core/Utf16.h"

namespace quorvex::fakes {

void RecordingReporter::ClearLog() {
    Log.clear();
    length_ = 0;
}

void RecordingReporter::LogLine(std::uint8_t style, std::string_view text) {
    if (style <= StyleHit) // any other code keeps the style before
        style_ = style;
    LogText::SplitLines(ShownText(text), length_, Log.empty(), [this](std::string_view part) {
        Log.push_back({style_, size_, std::string(part)});
    });
}

void RecordingReporter::Stage(std::string_view caption) {
    StageCaption = std::string(caption);
    Stages.push_back(StageCaption);
}

void RecordingReporter::ProgressMax(int max) {
    BarMax = max;
    Progressed();
}

void RecordingReporter::ProgressPosition(int position) {
    BarPosition = position;
    Progressed();
}

void RecordingReporter::ProgressStep() {
    ++BarPosition;
    ++BarSteps;
    Progressed();
}

void RecordingReporter::Progressed() {
    if (OnProgress)
        OnProgress();
}

bool RecordingReporter::StopRequested() {
    ++StopQuestions;
    return OnStopRequested && OnStopRequested();
}

std::vector<std::string> LogTexts(const RecordingReporter& report) {
    std::vector<std::string> out;
    for (const RecordingReporter::Line& line : report.Log)
        out.push_back(line.Text);
    return out;
}

std::vector<std::string> StyledLines(const RecordingReporter& report) {
    std::vector<std::string> out;
    for (const RecordingReporter::Line& line : report.Log) {
        // Appended piece by piece: "<" + a temporary trips a false -Wrestrict
        // in MinGW's GCC 12.
        std::string s(1, '<');
        s.append(std::to_string(line.Style)).append(1, '>').append(line.Text);
        if (line.Size != 8)
            s.append(1, '@').append(std::to_string(line.Size));
        out.push_back(s);
    }
    return out;
}

} // namespace quorvex::fakes
