#pragma once
// One status line on a console, rewritten in place: a carriage return, the
// text, and blanks over what a longer text before left. Updates change it at
// most every IntervalMs; it is wiped while other text goes to the same console.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvex {

class ProgressLine {
  public:
    static constexpr std::uint64_t IntervalMs = 250;

    // write puts text on the console; width is the console's in columns;
    // clock gives milliseconds (SystemServices::TickCount).
    ProgressLine(std::function<void(std::string_view)> write, int width,
                 std::function<std::uint64_t()> clock);

    // Shows text now, or, when the line changed less than IntervalMs ago,
    // keeps it for the next update or Resume.
    void Update(std::string text);
    // Shows text now, whenever the line changed last: for the rare news
    // that must not wait (a new stage).
    void Show(std::string text);
    // Around other text written to the console: the line is wiped, then
    // drawn again below it.
    void Suspend();
    void Resume();
    // Wipes the line, leaving the cursor where it began.
    void Clear() { Suspend(); }

  private:
    void Show(std::string text, std::uint64_t now);
    void Draw();

    std::function<void(std::string_view)> write_;
    std::size_t columns_; // the text stops short of the last column, where a console wraps
    std::function<std::uint64_t()> clock_;
    std::string text_;
    std::size_t shownColumns_ = 0; // of the text on the console now
    bool shown_ = false;
    bool everDrawn_ = false;
    std::uint64_t lastDraw_ = 0;
};

} // namespace quorvex
