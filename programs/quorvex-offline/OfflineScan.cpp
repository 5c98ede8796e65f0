#include "programs/quorvex-offline/OfflineScan.h"

#include "commandline/ConsoleReporter.h"
#include "engine/core/RegistryRoots.h"
#include "engine/removal/DirectRemoval.h"
#include "engine/scan/ScanSequence.h"
#include "platform/offline/OfflineSystemServices.h"
#include "programs/quorvex-offline/OfflineTexts.h"

namespace quorvex::offline {

namespace {

// A profile's keys as Windows names them when the profile is loaded
// (HKU\<SID>, HKU\<SID>_Classes), so that removing them, and putting them
// back, reaches this profile's hives and no other's. The log keeps the
// names it was written with; each finding renamed is noted as the profile's.
void NameKeysByProfile(ProgramState& state, int firstFinding, const Profile& profile,
                       std::size_t profileIndex, std::map<int, std::size_t>& profileOfFinding) {
    for (int i = firstFinding; i <= state.FindingCount; ++i) {
        Finding& finding = state.Findings[static_cast<std::size_t>(i)];
        if (finding.Kind != KindRegistry)
            continue;
        const std::optional<RegRoot> root = ParseRootKeyName(finding.RootKey);
        std::string hive;
        if (root == RegRoot::CurrentUser)
            hive = profile.Sid;
        else if (root == RegRoot::ClassesRoot)
            hive = profile.Sid + "_Classes";
        else
            continue;
        finding.RootKey = RootKeyName(RegRoot::Users);
        finding.ItemPath = hive + "\\" + finding.ItemPath;
        profileOfFinding[i] = profileIndex;
    }
}

} // namespace

std::string MachinePartLine() {
    return "Machine-wide";
}

std::string ProfilePartLine(const Profile& profile) {
    return "User profile " + profile.Name + " (" + profile.Folder + ")";
}

OfflineScanResult ScanInstallation(Installation& installation, const ScanRules& rules,
                                   HeadlessConsole& console, bool removeAll) {
    OfflineSystemServices system(installation);
    OfflineScanResult result;
    ProgramState& state = result.State;
    ConsoleReporter report(console, state);
    ScanContext ctx{state, system, system, system, system, report, rules};

    // The machine's part of the registry, then each profile's hives; the
    // boot drive is scanned with the machine's part in view. The user id is
    // the first one found in a profile.
    std::vector<RegistryPart> parts;
    parts.push_back({MachinePartLine(), false, [&system] { system.ViewMachine(); }, {}});
    for (std::size_t i = 0; i < installation.Profiles.size(); ++i) {
        const Profile& profile = installation.Profiles[i];
        parts.push_back({ProfilePartLine(profile), true, [&system, i] { system.ViewProfile(i); },
                         [&, i](int firstFinding) {
                             NameKeysByProfile(state, firstFinding, profile, i,
                                               result.ProfileOfFinding);
                             system.ViewMachine();
                         }});
    }
    ScanSystem(ctx, parts);
    if (removeAll && state.FindingCount > 0) {
        const RemovalTexts texts = OfflineRemovalTexts(installation);
        RemovalContext removal{state, system, system, system, system, texts, report};
        RemoveEveryFinding(removal);
    }
    result.Report = report.ReportText();
    for (const std::string& path : installation.Drive->NamesWindowsCannotHold())
        result.Warnings.push_back(path +
                                  " has a backslash in its name, which Windows cannot hold in a "
                                  "name: it was not scanned.");
    return result;
}

} // namespace quorvex::offline
