#pragma once
#include "engine/core/SystemServices.h"
#include "window/controls/DesktopServices.h"
#include "window/controls/RichLog.h"

namespace quorvex {

// The log as report text: every line followed by CR LF.
std::string ReportText(const ui::RichLog& log);

// Asks for a file name and writes the report there; a file that cannot be
// created is named in an error message and nothing is written.
void SaveReport(const ui::RichLog& log, FileServices& files, DesktopServices& desktop);

} // namespace quorvex
