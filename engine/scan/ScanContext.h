#pragma once
// What every scan stage works with: the program state, the services of the
// system it looks at, and where the stage tells what it does.
#include "engine/core/ProgramState.h"
#include "engine/core/RunReporter.h"
#include "engine/core/ScanLog.h"
#include "engine/core/SystemServices.h"
#include "engine/scan/ScanRules.h"

namespace quorvex {

struct ScanContext {
    ProgramState& State;
    RegistryServices& Registries;
    ProcessServices& Processes;
    FileLookup& Files;
    ClockServices& Clock; // the date and time the log starts with
    RunReporter& Report;
    const ScanRules& Rules = BuiltinScanRules(); // what the stages look for

    void LogLine(std::uint8_t style, std::string_view text) { Report.LogLine(style, text); }
    // Records what the rule found, in the rule's family and with its id.
    bool AddFinding(const Rule& rule, std::uint8_t kind, std::string_view rootKey,
                    std::string_view itemPath, std::string_view valueName) {
        return quorvex::AddFinding(State, Report, Rules.FamilyName(rule), rule.Id, kind, rootKey,
                                   itemPath, valueName);
    }
};

} // namespace quorvex
