#pragma once
// What a scan and a removal tell the world as they go: the scan log, the
// stage now running, the progress, the verdict and the messages the user
// must read; and the one question they ask back, whether to stop. The window
// shows it on its pages, the command line and quorvex-offline stream it to
// the console. What only a window has a place for does nothing by default.
#include <cstdint>
#include <string_view>

namespace quorvex {

// Log styles. Any other style code keeps the attributes of the line before.
enum : std::uint8_t {
    StylePlain = 0,   // black
    StyleBold = 1,    // black bold
    StyleHeading = 2, // blue bold
    StyleHit = 3,     // red bold
    StyleUnchanged = 0xFF,
};

class RunReporter {
  public:
    virtual ~RunReporter() = default;

    // The scan log: emptied when a scan starts; lines appended in a style at
    // the text size set last (8 or 10 points). A line break inside a text
    // starts another line.
    virtual void ClearLog() = 0;
    virtual void LogTextSize(int points) = 0;
    virtual void LogLine(std::uint8_t style, std::string_view text) = 0;

    // The stage now running, as the status caption names it.
    virtual void Stage(std::string_view caption) = 0;
    // The progress of the stage: a bar of max steps, its position, one step.
    virtual void ProgressMax(int max) = 0;
    virtual void ProgressPosition(int position) = 0;
    virtual void ProgressStep() = 0;
    // A folder of the boot drive was listed.
    virtual void FolderListed() {}
    // Asked between folders of a long stage: true when the user wants to
    // stop; a window lets its pending messages through first.
    virtual bool StopRequested() { return false; }

    // A scan is running ("Please hold on...") or has ended.
    virtual void Busy(bool busy) { (void)busy; }
    // What the log holds so far is worth showing now.
    virtual void ShowLog() {}
    // The scan's verdict, before its count is logged: findings or none.
    virtual void Verdict(bool found) { (void)found; }
    // The scan is complete and its log can be saved as a report.
    virtual void ScanEnded() {}

    // The removal: its progress shown, the number of steps it will make,
    // one step, the progress worth showing again (after a long move), done.
    virtual void RemovalStarted() {}
    virtual void RemovalSteps(int max) { (void)max; }
    virtual void RemovalStep() {}
    virtual void ShowRemovalProgress() {}
    virtual void RemovalEnded() {}

    // A message the user must read before going on (what a removal left,
    // why it refused).
    virtual void ShowError(std::string_view text) = 0;
};

} // namespace quorvex
