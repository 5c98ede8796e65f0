#include "commandline/JsonReport.h"

#include "commandline/Version.h"
#include "engine/core/Text.h"
#include "engine/core/Utf16.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

namespace quorvex {

namespace {

using Json = nlohmann::ordered_json;

const char* KindName(std::uint8_t kind) {
    switch (kind) {
    case KindFile:
        return "file";
    case KindRegistry:
        return "registry";
    case KindProcess:
        return "process";
    case KindFolder:
        return "folder";
    default:
        return "unknown";
    }
}

const char* FateName(RemovalFate fate) {
    switch (fate) {
    case RemovalFate::Removed:
        return "removed";
    case RemovalFate::RemovedAtRestart:
        return "scheduled-for-restart";
    case RemovalFate::Survived:
        break;
    }
    return "survived";
}

Json FindingJson(const Finding& entry, const FindingOutcome* outcome,
                 const FindingProfile* profile) {
    Json finding{
        {"family", entry.Family},
        {"rule", entry.Rule},
        {"kind", KindName(entry.Kind)},
        // The scan records some roots in mixed case; one spelling for scripts.
        {"rootKey", AsciiUpper(entry.RootKey)},
        {"path", ShownText(entry.ItemPath)},
        {"valueName", ShownText(entry.ValueName)},
    };
    if (profile)
        finding["profile"] = {{"name", profile->Name}, {"sid", profile->Sid}};
    if (outcome) {
        finding["outcome"] = FateName(outcome->Fate);
        finding["saved"] = outcome->Saved;
        if (outcome->Fate == RemovalFate::Survived)
            finding["reason"] = SurvivalReasonText(outcome->Reason, outcome->Code);
    }
    return finding;
}

// What the scan looked for: the built-in catalogue's name and version, every
// rule applied, and the catalogues added to it.
Json CatalogueJson(const ScanRules& rules) {
    const Catalogue& catalogue = rules.Source();
    Json json{{"name", catalogue.Name},
              {"version", catalogue.Version},
              {"rules", catalogue.Rules.size()}};
    if (!rules.Added().empty()) {
        Json added = Json::array();
        for (const AddedCatalogue& each : rules.Added())
            added.push_back({{"name", each.Name}, {"version", each.Version}});
        json["added"] = std::move(added);
    }
    return json;
}

} // namespace

std::string Iso8601(const UtcTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text;
}

std::string FindingsJson(const ProgramState& state, const RunFacts& run, const ScanRules& rules,
                         const ScannedInstallation* installation) {
    const RemovalReport& removal = state.LastRemoval;
    std::map<int, const FindingOutcome*> outcomes;
    if (removal.Ran)
        for (const FindingOutcome& outcome : removal.Outcomes)
            outcomes[outcome.FindingIndex] = &outcome;

    Json findings = Json::array();
    for (int i = 1; i <= state.FindingCount; ++i) {
        auto outcome = outcomes.find(i);
        const FindingProfile* profile = nullptr;
        if (installation)
            if (auto known = installation->Profiles.find(i); known != installation->Profiles.end())
                profile = &known->second;
        findings.push_back(FindingJson(state.Findings[static_cast<std::size_t>(i)],
                                       outcome == outcomes.end() ? nullptr : outcome->second,
                                       profile));
    }
    Json document{
        {"program", "Quorvex"},
        {"version", ProgramVersion()},
        {"machine", run.Machine},
        {"started", Iso8601(run.Started)},
        {"finished", Iso8601(run.Finished)},
        {"exitCode", run.ExitCode},
        {"clean", run.Clean},
        {"catalogue", CatalogueJson(rules)},
    };
    if (installation)
        document["installation"] = {{"windowsVersion", installation->WindowsVersion},
                                    {"root", installation->Root}};
    if (removal.Ran && !removal.BackupFolder.empty())
        document["backupFolder"] = removal.BackupFolder;
    document["findings"] = std::move(findings);
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace quorvex
