#include "engine/core/LogText.h"

namespace quorvex {

void LogText::SplitLines(std::string_view text, std::size_t& length, bool empty,
                         const std::function<void(std::string_view)>& add) {
    std::size_t start = 0;
    while (true) {
        std::size_t br = text.find_first_of("\r\n", start);
        std::string_view part = text.substr(start, br == std::string_view::npos ? br : br - start);
        const std::size_t grown = part.size() + (empty ? 0 : 1);
        if (length + grown > MaxLength)
            break; // the control holds no more; further text is dropped as a rich edit drops it
        length += grown;
        empty = false;
        add(part);
        if (br == std::string_view::npos)
            break;
        start = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
    }
}

void LogText::Add(std::string_view text, const std::function<void(std::string_view)>& added) {
    SplitLines(text, length_, lines_.empty(), [&](std::string_view line) {
        lines_.emplace_back(line);
        if (added)
            added(line);
    });
}

void LogText::Clear() {
    lines_.clear();
    length_ = 0;
}

std::string LogText::ReportText() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace quorvex
