#include "engine/scan/RegistryStage.h"

#include "engine/core/Text.h"

namespace quorvex {

RegistryStage::RegistryStage(ScanContext& ctx)
    : Ctx(ctx), Reg(ctx.Registries.CreateRegistry(RegAccess::Read)),
      StartCount(ctx.State.FindingCount) {}

void ApplyRegistryRule(RegistryStage& stage, const Rule& rule) {
    switch (rule.Kind) {
    case RuleKind::UserId:
        return ApplyUserIdRule(stage, rule);
    case RuleKind::ClassModule:
        return SweepClassRegistrations(stage);
    case RuleKind::SharedDll:
        return CheckSharedDlls(stage);
    default:
        return ApplyKeyRule(stage, rule);
    }
}

void RegistryStage::Step() {
    Ctx.Report.ProgressStep();
}

void RegistryStage::StepsOf(const Rule& rule, RuleOutcome out) {
    int steps = 0;
    switch (rule.Steps) {
    case RuleSteps::None:
        break;
    case RuleSteps::One:
        steps = 1;
        break;
    case RuleSteps::Two:
        steps = 2;
        break;
    case RuleSteps::OneIfKeyOpens:
        steps = out.KeyOpened ? 1 : 0;
        break;
    case RuleSteps::OnePlusOneIfKeyOpens:
        steps = out.KeyOpened ? 2 : 1;
        break;
    case RuleSteps::OneIfFound:
        steps = out.Found ? 1 : 0;
        break;
    case RuleSteps::OneIfParentOpens:
        steps = out.ParentOpened ? 1 : 0;
        break;
    }
    for (; steps > 0; --steps)
        Step();
}

const std::string& RegistryStage::UpperSystemDir() {
    if (upperSystemDir_.empty())
        upperSystemDir_ = AsciiUpper(Ctx.State.SystemDir);
    return upperSystemDir_;
}

void RegistryStage::Hit(const Rule& rule, std::string_view rootText, std::string_view itemPath,
                        std::string_view valueName, std::string_view line) {
    Ctx.AddFinding(rule, KindRegistry, rootText, itemPath, valueName);
    Ctx.LogLine(StyleHit, line);
}

void RegistryStage::Hit(const Rule& rule, std::string_view itemPath, std::string_view valueName) {
    if (!rule.Line.empty())
        return Hit(rule, rule.RootText, itemPath, valueName, rule.Line);
    std::string line = Ctx.Rules.FamilyName(rule);
    line.append(":").append(RootKeyAbbreviation(rule.Root)).append("\\").append(itemPath);
    if (!valueName.empty())
        line.append("\\").append(valueName);
    Hit(rule, rule.RootText, itemPath, valueName, line);
}

} // namespace quorvex
