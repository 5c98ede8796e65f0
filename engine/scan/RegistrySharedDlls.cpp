// The shared-DLL counters of the system: a counter for a module file of a
// shared-dll rule in the system directory means the module was installed
// there.
#include "engine/scan/RegistryStage.h"

namespace quorvex {
namespace {

constexpr std::string_view SharedDllsKey =
    "Software\\Microsoft\\windows\\currentversion\\shareddlls";

} // namespace

void CheckSharedDlls(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    reg.SetRoot(RegRoot::LocalMachine);
    const bool opened = static_cast<bool>(reg.OpenKey(SharedDllsKey, false));
    if (stage.Ctx.State.FindingCount > stage.StartCount) {
        // Sets the warnings apart from the stage's earlier hits, in the
        // attributes the log already has.
        stage.Ctx.LogLine(StyleUnchanged, "");
    }
    stage.Step();
    if (!opened)
        return;
    const std::string_view root = RootKeyName(RegRoot::LocalMachine);
    for (const Rule* rule : stage.Ctx.Rules.SharedDlls()) {
        std::string valueName = stage.UpperSystemDir() + "\\" + rule->Name;
        if (reg.ValueExists(valueName))
            stage.Hit(*rule, root, SharedDllsKey, valueName,
                      "Warning : " + rule->Name + " is registered");
    }
}

} // namespace quorvex
