#pragma once
// What the rule groups of the registry stage share: one registry access
// object, the findings count at the stage's start, the upper-case system
// directory, and the way a hit is recorded and logged.
#include "engine/core/RegistryRoots.h"
#include "engine/core/SystemServices.h"
#include "engine/scan/ScanContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvex {

// A root as a rule names it: the text a finding records and the
// abbreviation its log line shows.
struct RuleRoot {
    RegRoot Root;
    std::string_view Text;
    std::string_view Abbreviation;
};

constexpr RuleRoot NamedRoot(RegRoot root) {
    return {root, RootKeyName(root), RootKeyAbbreviation(root)};
}

inline constexpr RuleRoot HKLM = NamedRoot(RegRoot::LocalMachine);
inline constexpr RuleRoot HKCU = NamedRoot(RegRoot::CurrentUser);
inline constexpr RuleRoot HKCR = NamedRoot(RegRoot::ClassesRoot);
// The Aureate class and registration rules record the classes root in this
// mixed-case form; ParseRootKeyName reads it back all the same.
inline constexpr RuleRoot HKCRMixedCase{RegRoot::ClassesRoot, "HKEY_Classes_root",
                                        RootKeyAbbreviation(RegRoot::ClassesRoot)};
inline constexpr RuleRoot HKU = NamedRoot(RegRoot::Users);

struct RegistryStage {
    explicit RegistryStage(ScanContext& ctx);

    ScanContext& Ctx;
    std::unique_ptr<Registry> Reg; // at most one key open; every rule closes what it opened
    int StartCount;                // FindingCount when the stage began
    std::string UpperSystemDir;    // made by the class sweep, used by the shared-DLL rows

    // One progress step of the stage.
    void Step();
    // Records a registry finding and writes its red log line.
    void Hit(std::uint8_t family, const RuleRoot& root, std::string_view itemPath,
             std::string_view valueName, std::string_view line);
    // As above, with the usual line: family + ":" + root abbreviation + "\" +
    // path, and + "\" + value name for a value.
    void Hit(std::uint8_t family, const RuleRoot& root, std::string_view itemPath,
             std::string_view valueName = {});
};

// The rule groups, in the order the stage runs them.
void ScanFamilyKeys(RegistryStage& stage);             // Cydoor, Comet Cursor, TimeSink, Aureate
void ScanComponentRegistrations(RegistryStage& stage); // interfaces to the user id
void SweepClassRegistrations(RegistryStage& stage);
void CheckMachineAureateKey(RegistryStage& stage);
void CheckSharedDlls(RegistryStage& stage);

} // namespace quorvex
