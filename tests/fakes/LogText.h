#pragma once
// Reading a log back in tests: its plain lines, and lines tagged by style.
#include "window/controls/RichLog.h"

#include <string>
#include <vector>

namespace quorvex::fakes {

std::vector<std::string> LogTexts(const ui::RichLog& log);

// Each line as "<s>text" with s the style digit the line's attributes show
// (0 black, 1 black bold, 2 blue bold, 3 red bold), and "@10" appended to
// lines of 10 points.
std::vector<std::string> StyledLines(const ui::RichLog& log);

} // namespace quorvex::fakes
