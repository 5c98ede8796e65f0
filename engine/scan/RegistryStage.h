#pragma once
// What the rule kinds of the registry stage share: one registry access
// object, the findings count at the stage's start, the upper-case system
// directory, and the way a hit is recorded and logged.
#include "engine/core/RegistryRoots.h"
#include "engine/core/SystemServices.h"
#include "engine/scan/ScanContext.h"

#include <memory>
#include <string>
#include <string_view>

namespace quorvex {

// What applying a rule met; the progress steps it makes follow from it.
struct RuleOutcome {
    bool ParentOpened = false;
    bool KeyOpened = false;
    bool Found = false;
};

struct RegistryStage {
    explicit RegistryStage(ScanContext& ctx);

    ScanContext& Ctx;
    std::unique_ptr<Registry> Reg; // at most one key open; every rule closes what it opened
    int StartCount;                // FindingCount when the stage began

    // One progress step of the stage.
    void Step();
    // The progress steps the rule names, for what it met.
    void StepsOf(const Rule& rule, RuleOutcome out);
    // The system directory in upper case, as the class sweep and the
    // shared-DLL counters join module names to it.
    const std::string& UpperSystemDir();
    // Records a registry finding of the rule, under the root as the finding
    // records it, and writes its red log line.
    void Hit(const Rule& rule, std::string_view rootText, std::string_view itemPath,
             std::string_view valueName, std::string_view line);
    // As above under the rule's root, with the rule's line or else the usual
    // one: family + ":" + root abbreviation + "\" + path, and + "\" + value
    // name for a value.
    void Hit(const Rule& rule, std::string_view itemPath, std::string_view valueName = {});

  private:
    std::string upperSystemDir_;
};

// One entry of ScanRules::RegistryOrder, by its kind; ScanRegistry applies
// them in that order.
void ApplyRegistryRule(RegistryStage& stage, const Rule& rule);
// The kinds.
void ApplyKeyRule(RegistryStage& stage, const Rule& rule); // Key, SubKey, Value, DefaultText
void ApplyUserIdRule(RegistryStage& stage, const Rule& rule);
void SweepClassRegistrations(RegistryStage& stage); // every ClassModule rule, one pass
void CheckSharedDlls(RegistryStage& stage);         // every SharedDll rule

} // namespace quorvex
