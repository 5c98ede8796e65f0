// The sweep over every class registration of the machine: a class whose
// in-process server is a module of a class-module rule in the system
// directory is reported. Machines hold many thousands of classes, so the
// names are taken once, the expected server paths are hashed once, and a
// class costs at most three registry operations (open the class, open its
// server key, read the path) and one lookup, whatever the number of rules.
#include "engine/core/Text.h"
#include "engine/scan/RegistryStage.h"

#include <unordered_map>

namespace quorvex {
namespace {

constexpr std::string_view ClassesKey = "Software\\classes\\clsid";
constexpr std::string_view ClassKeyPrefix = "software\\classes\\Clsid\\";

std::vector<std::string> ClassNames(Registry& reg) {
    std::vector<std::string> names;
    reg.SetRoot(RegRoot::LocalMachine);
    if (reg.OpenKey(ClassesKey, false))
        names = reg.GetKeyNames();
    reg.CloseKey();
    return names;
}

// The class's in-process server path in upper case; empty when it has none
// or when the path is not stored as text.
std::string UpperServerPath(Registry& reg, std::string_view classPath) {
    reg.CloseKey();
    if (!reg.OpenKey(classPath, false) || !reg.OpenKey("inprocserver32", false))
        return {};
    std::optional<std::string> server = reg.ReadString("");
    return server ? AsciiUpper(*server) : std::string();
}

} // namespace

void SweepClassRegistrations(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    stage.Step();
    std::vector<std::string> names = ClassNames(reg);
    stage.Step();

    // The rules by the server path they expect, in catalogue order.
    std::unordered_map<std::string, std::vector<const Rule*>> expected;
    for (const Rule* rule : stage.Ctx.Rules.ClassModules())
        expected[stage.UpperSystemDir() + "\\" + AsciiUpper(rule->Name)].push_back(rule);

    const std::string_view root = RootKeyName(RegRoot::LocalMachine);
    std::string classPath(ClassKeyPrefix);
    for (const std::string& name : names) {
        classPath.resize(ClassKeyPrefix.size());
        classPath += name;
        std::string server = UpperServerPath(reg, classPath);
        if (server.empty())
            continue;
        auto found = expected.find(server);
        if (found == expected.end())
            continue;
        for (const Rule* rule : found->second) {
            if (rule->Recorded)
                stage.Ctx.AddFinding(*rule, KindRegistry, root, classPath, "");
            stage.Ctx.LogLine(StyleHit, stage.Ctx.Rules.FamilyName(*rule) + ":" + name +
                                            " refers " + rule->Label);
        }
    }
    reg.CloseKey();
    stage.Step();
}

} // namespace quorvex
