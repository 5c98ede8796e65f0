#include "fakes/LogText.h"

namespace quorvex::fakes {

std::vector<std::string> LogTexts(const ui::RichLog& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
        out.push_back(line.Text);
    return out;
}

std::vector<std::string> StyledLines(const ui::RichLog& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        char style = '?';
        if (line.Colour == ui::clBlack)
            style = line.Bold ? '1' : '0';
        else if (line.Colour == ui::clBlue && line.Bold)
            style = '2';
        else if (line.Colour == ui::clRed && line.Bold)
            style = '3';
        std::string s(1, '<');
        s.append(1, style).append(1, '>').append(line.Text);
        if (line.Size != 8)
            s.append(1, '@').append(std::to_string(line.Size));
        out.push_back(s);
    }
    return out;
}

} // namespace quorvex::fakes
