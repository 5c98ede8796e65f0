#include "window/controls/RichLog.h"

namespace ui {

void RichLog::AddLine(std::string_view text) {
    quorvex::LogText::SplitLines(text, length_, lines_.empty(), [this](std::string_view part) {
        lines_.push_back({std::string(part), selColor_, selBold_, selSize_});
        if (OnLineAdded)
            OnLineAdded(lines_.back());
    });
    Notify(Change::Content);
}

void RichLog::Clear() {
    lines_.clear();
    length_ = 0;
    caret_ = 0;
    ++generation_;
    Notify(Change::Content);
}

void RichLog::CaretToEnd() {
    caret_ = length_;
}

} // namespace ui
