#include "engine/core/ScanLog.h"

namespace quorvex {

bool AddFinding(ProgramState& state, RunReporter& report, std::string_view familyName,
                std::string_view ruleId, std::uint8_t kind, std::string_view rootKey,
                std::string_view itemPath, std::string_view valueName) {
    if (state.FindingCount >= MaxFindings) {
        if (!state.FindingsTableFull) {
            state.FindingsTableFull = true;
            report.LogLine(StyleHit,
                           "The list of findings is full (512): further findings are logged only.");
        }
        return false;
    }
    ++state.FindingCount;
    Finding& entry = state.Findings[static_cast<std::size_t>(state.FindingCount)];
    entry.Kind = kind;
    entry.RootKey = rootKey;
    entry.Family = familyName;
    entry.ItemPath = itemPath;
    entry.ValueName = valueName;
    entry.Rule = ruleId;
    return true;
}

} // namespace quorvex
