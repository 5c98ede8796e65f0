#pragma once
#include "core/ProgramState.h"
#include "ui/RichLog.h"

#include <cstdint>
#include <string_view>

namespace quorvex {

// Log styles.
enum : std::uint8_t {
    StylePlain = 0,   // black
    StyleBold = 1,    // black bold
    StyleHeading = 2, // blue bold
    StyleHit = 3,     // red bold
};

// Appends one line to the scan log in a style; any other style code keeps
// the insertion attributes as they are. The text size is the caller's.
void LogLine(ui::RichLog& log, std::uint8_t style, std::string_view text);

// Appends one finding to the table. Past the table's 512 entries nothing is
// recorded: the caller still logs its line, and the log says once per scan
// that the table is full. Returns whether the finding was recorded.
bool AddSpyware(ProgramState& state, ui::RichLog& log, std::uint8_t family, std::uint8_t kind,
                std::string_view rootKey, std::string_view itemPath, std::string_view valueName);

} // namespace quorvex
