#pragma once
// The program's version, as the build names it ("3.3.0"), and the line
// --version prints.
#include <string>
#include <string_view>

namespace quorvex {

std::string_view ProgramVersion();

// "quorvex.exe 3.3.0": the program's name, a blank, the version.
std::string VersionLine(std::string_view programName);

} // namespace quorvex
