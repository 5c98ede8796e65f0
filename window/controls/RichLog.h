#pragma once
#include "engine/core/LogText.h"
#include "window/controls/Control.h"

#include <cstddef>

namespace ui {

// One line of the log with the attributes it was inserted with.
struct LogLineText {
    std::string Text;
    Color Colour = clBlack;
    bool Bold = false;
    int Size = 8;
    bool operator==(const LogLineText&) const = default;
};

// A read-only rich-text log: lines are appended with the current insertion
// attributes, the caret stays at the end, the newest line is kept in view.
class RichLog : public Control {
  public:
    using Control::Control;
    bool TakesFocus() const override { return true; } // read with the arrow keys
    static constexpr std::size_t MaxLength = quorvex::LogText::MaxLength;

    // Insertion attributes.
    void SetSelColor(Color colour) { selColor_ = colour; }
    void SetSelBold(bool bold) { selBold_ = bold; }
    void SetSelSize(int points) { selSize_ = points; }
    Color SelColor() const { return selColor_; }
    bool SelBold() const { return selBold_; }
    int SelSize() const { return selSize_; }

    // Appends text as new last line(s): a line break inside the text starts
    // another line, so "x\r\n" adds "x" and an empty line.
    void AddLine(std::string_view text);
    void Clear();

    // Told of every line the moment it is appended (a run without a window
    // streams the log through it; the window's peer needs none).
    std::function<void(const LogLineText&)> OnLineAdded;

    const std::vector<LogLineText>& Lines() const { return lines_; }
    // Bumped by Clear, so a peer knows to start over.
    unsigned Generation() const { return generation_; }
    // Characters in the text, counting one per line break as a rich edit does.
    std::size_t TextLength() const { return length_; }
    std::size_t CaretPos() const { return caret_; }
    // Puts the caret at the end and scrolls it into view.
    void CaretToEnd();

  private:
    std::vector<LogLineText> lines_;
    Color selColor_ = clBlack;
    bool selBold_ = false;
    int selSize_ = 8;
    unsigned generation_ = 0;
    std::size_t length_ = 0;
    std::size_t caret_ = 0;
};

} // namespace ui
