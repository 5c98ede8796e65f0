#pragma once
// A reporter that keeps everything a scan or a removal reports, for the
// engine's own tests: the log with its styles and sizes, the stages, the
// progress as told (no bar that clamps it), the verdict and the messages.
#include "engine/core/RunReporter.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::fakes {

class RecordingReporter : public RunReporter {
  public:
    struct Line {
        std::uint8_t Style = StylePlain;
        int Size = 8;
        std::string Text;
    };

    // The log as every reporter shows it: a line break starts another line,
    // an unpaired surrogate reads "\uD800"; a style code of none of the four
    // styles keeps the style of the line before.
    std::vector<Line> Log;
    std::vector<std::string> Stages; // every caption, in order
    std::string StageCaption;        // the last one

    // The progress of the stage: the last maximum told, the last position
    // told with the steps since, and every step. Told after each: OnProgress.
    int BarMax = 0;
    int BarPosition = 0;
    int BarSteps = 0;
    std::function<void()> OnProgress;
    int FoldersListed = 0;

    // Asked whether to stop: the answer, after the count.
    int StopQuestions = 0;
    std::function<bool()> OnStopRequested;

    std::optional<bool> IsBusy;
    int LogShown = 0;
    std::optional<bool> Found; // the verdict
    bool Ended = false;        // the scan

    // The removal: started and not yet ended, its steps told, steps made.
    int RemovalsStarted = 0;
    int RemovalsEnded = 0;
    int RemovalMax = 0;
    int RemovalStepsMade = 0;
    int RemovalProgressShown = 0;

    std::vector<std::string> Errors; // ShowError, in order

    void ClearLog() override;
    void LogTextSize(int points) override { size_ = points; }
    void LogLine(std::uint8_t style, std::string_view text) override;
    void Stage(std::string_view caption) override;
    void ProgressMax(int max) override;
    void ProgressPosition(int position) override;
    void ProgressStep() override;
    void FolderListed() override { ++FoldersListed; }
    bool StopRequested() override;
    void Busy(bool busy) override { IsBusy = busy; }
    void ShowLog() override { ++LogShown; }
    void Verdict(bool found) override { Found = found; }
    void ScanEnded() override { Ended = true; }
    void RemovalStarted() override { ++RemovalsStarted; }
    void RemovalSteps(int max) override { RemovalMax = max; }
    void RemovalStep() override { ++RemovalStepsMade; }
    void ShowRemovalProgress() override { ++RemovalProgressShown; }
    void RemovalEnded() override { ++RemovalsEnded; }
    void ShowError(std::string_view text) override { Errors.emplace_back(text); }

  private:
    void Progressed();

    std::uint8_t style_ = StylePlain;
    int size_ = 8;
    std::size_t length_ = 0;
};

// The log's plain lines, and each line as "<s>text" with s the style digit
// (0 plain, 1 bold, 2 heading, 3 hit) and "@10" appended to lines of 10
// points, as fakes::StyledLines reads a window's log.
std::vector<std::string> LogTexts(const RecordingReporter& report);
std::vector<std::string> StyledLines(const RecordingReporter& report);

} // namespace quorvex::fakes
