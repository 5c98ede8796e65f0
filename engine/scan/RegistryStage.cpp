#include "engine/scan/RegistryStage.h"

namespace quorvex {

RegistryStage::RegistryStage(ScanContext& ctx)
    : Ctx(ctx), Reg(ctx.Registries.CreateRegistry(RegAccess::Read)),
      StartCount(ctx.State.FindingCount) {}

void RegistryStage::Step() {
    Ctx.Report.ProgressStep();
}

void RegistryStage::Hit(std::uint8_t family, const RuleRoot& root, std::string_view itemPath,
                        std::string_view valueName, std::string_view line) {
    Ctx.AddFinding(family, KindRegistry, root.Text, itemPath, valueName);
    Ctx.LogLine(StyleHit, line);
}

void RegistryStage::Hit(std::uint8_t family, const RuleRoot& root, std::string_view itemPath,
                        std::string_view valueName) {
    std::string line = FamilyName(family);
    line.append(":").append(root.Abbreviation).append("\\").append(itemPath);
    if (!valueName.empty())
        line.append("\\").append(valueName);
    Hit(family, root, itemPath, valueName, line);
}

} // namespace quorvex
