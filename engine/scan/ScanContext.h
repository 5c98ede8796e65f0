#pragma once
// What every scan stage works with: the program state, the system services
// and where the stage tells what it does.
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"
#include "engine/core/ScanLog.h"
#include "engine/core/SystemServices.h"

namespace quorvex {

struct ScanContext {
    ProgramState& State;
    SystemServices& System;
    RunReporter& Report;

    void LogLine(std::uint8_t style, std::string_view text) { Report.LogLine(style, text); }
    bool AddSpyware(std::uint8_t family, std::uint8_t kind, std::string_view rootKey,
                    std::string_view itemPath, std::string_view valueName) {
        return quorvex::AddSpyware(State, Report, family, kind, rootKey, itemPath, valueName);
    }
};

} // namespace quorvex
