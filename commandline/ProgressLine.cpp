#include "commandline/ProgressLine.h"

namespace quorvex {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first `columns` characters of UTF-8 text, one column each; cut
// between characters, never inside one.
std::string_view FirstColumns(std::string_view text, std::size_t columns, std::size_t& taken) {
    taken = 0;
    std::size_t end = 0;
    for (; end < text.size() && taken < columns; ++taken)
        for (++end; end < text.size() && IsContinuationByte(text[end]);)
            ++end;
    return text.substr(0, end);
}

} // namespace

ProgressLine::ProgressLine(std::function<void(std::string_view)> write, int width,
                           std::function<std::uint64_t()> clock)
    : write_(std::move(write)), columns_(width > 1 ? static_cast<std::size_t>(width - 1) : 0),
      clock_(std::move(clock)) {}

void ProgressLine::Update(std::string text) {
    const std::uint64_t now = clock_();
    if (everDrawn_ && now - lastDraw_ < IntervalMs)
        text_ = std::move(text);
    else
        Show(std::move(text), now);
}

void ProgressLine::Show(std::string text) {
    Show(std::move(text), clock_());
}

void ProgressLine::Show(std::string text, std::uint64_t now) {
    text_ = std::move(text);
    lastDraw_ = now;
    everDrawn_ = true;
    Draw();
}

void ProgressLine::Suspend() {
    if (!shown_)
        return;
    std::string wipe(shownColumns_ + 2, ' ');
    wipe.front() = '\r';
    wipe.back() = '\r';
    write_(wipe);
    shown_ = false;
    shownColumns_ = 0;
}

void ProgressLine::Resume() {
    if (everDrawn_ && !shown_)
        Draw();
}

void ProgressLine::Draw() {
    std::size_t columns = 0;
    std::string line = "\r";
    line += FirstColumns(text_, columns_, columns);
    if (shownColumns_ > columns)
        line.append(shownColumns_ - columns, ' ');
    write_(line);
    shownColumns_ = columns;
    shown_ = true;
}

} // namespace quorvex
