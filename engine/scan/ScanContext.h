#pragma once
// What every scan stage works with: the program state, the services of the
// system it looks at, and where the stage tells what it does.
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"
#include "engine/core/ScanLog.h"
#include "engine/core/SystemServices.h"

namespace quorvex {

struct ScanContext {
    ProgramState& State;
    RegistryServices& Registries;
    ProcessServices& Processes;
    FileLookup& Files;
    ClockServices& Clock; // the date and time the log starts with
    RunReporter& Report;

    void LogLine(std::uint8_t style, std::string_view text) { Report.LogLine(style, text); }
    bool AddFinding(std::uint8_t family, std::uint8_t kind, std::string_view rootKey,
                    std::string_view itemPath, std::string_view valueName) {
        return quorvex::AddFinding(State, Report, family, kind, rootKey, itemPath, valueName);
    }
};

} // namespace quorvex
