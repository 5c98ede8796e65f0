#pragma once
// The findings of a run without a window as one JSON document, for scripts
// that collect them from many machines. Its form is docs/findings.schema.json.
#include "engine/core/ProgramState.h"
#include "engine/core/SystemServices.h"
#include "engine/scan/ScanRules.h"

#include <map>
#include <string>

namespace quorvex {

struct RunFacts {
    std::string Machine;
    UtcTime Started;
    UtcTime Finished;
    int ExitCode = 0;
    bool Clean = false; // --clean: the findings were removed
};

// The user profile whose hive holds a finding's key.
struct FindingProfile {
    std::string Name;
    std::string Sid;
};

// What quorvex-offline tells besides: the installation it scanned from its
// mounted drive, and whose profile each finding in a profile's hive is.
struct ScannedInstallation {
    std::string WindowsVersion;             // "Windows 10 Pro 10.0.19045"
    std::string Root;                       // the folder it is mounted on
    std::map<int, FindingProfile> Profiles; // by finding number
};

// UTF-8, indented, ending in a line break; it names the rules the scan
// applied (the built-in catalogue, with the rules of any added one, each of
// those named) and each finding's rule. A name's unpaired surrogate
// shows as "\uD800"; other text that is not valid UTF-8 shows U+FFFD where
// the bad bytes were.
std::string FindingsJson(const ProgramState& state, const RunFacts& run,
                         const ScanRules& rules = BuiltinScanRules(),
                         const ScannedInstallation* installation = nullptr);

// "2026-12-13T18:30:05Z"
std::string Iso8601(const UtcTime& time);

} // namespace quorvex
