#include "commandline/Version.h"

namespace quorvex {

std::string_view ProgramVersion() {
    return QUORVEX_VERSION;
}

std::string VersionLine(std::string_view programName) {
    return std::string(programName) + " " + std::string(ProgramVersion());
}

} // namespace quorvex
