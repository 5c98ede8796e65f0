// The registry stage's key rules: a key that opens, a sub-key or a value it
// holds, or its default text; each makes the progress steps it names.
#include "engine/scan/RegistryStage.h"

namespace quorvex {
namespace {

// Opens the rule's key; with if-parent-opens, its parent first and the key
// from there.
bool OpenRuleKey(Registry& reg, const Rule& rule, RuleOutcome& out) {
    if (rule.Steps != RuleSteps::OneIfParentOpens)
        return static_cast<bool>(reg.OpenKey(rule.Path, false));
    const std::size_t cut = rule.Path.rfind('\\');
    out.ParentOpened =
        static_cast<bool>(reg.OpenKey(std::string_view(rule.Path).substr(0, cut), false));
    return out.ParentOpened &&
           static_cast<bool>(reg.OpenKey(std::string_view(rule.Path).substr(cut + 1), false));
}

RuleOutcome Apply(Registry& reg, const Rule& rule) {
    reg.SetRoot(rule.Root);
    RuleOutcome out;
    if (rule.Kind == RuleKind::Key) {
        out.Found = reg.KeyExists(rule.Path);
        return out;
    }
    out.KeyOpened = OpenRuleKey(reg, rule, out);
    if (out.KeyOpened) {
        if (rule.Kind == RuleKind::SubKey)
            out.Found = reg.KeyExists(rule.Name);
        else if (rule.Kind == RuleKind::Value)
            out.Found = reg.ValueExists(rule.Name);
        else // DefaultText; a default value that is not text cannot match
            out.Found = reg.ReadString("") == rule.Text;
    }
    reg.CloseKey();
    return out;
}

} // namespace

void ApplyKeyRule(RegistryStage& stage, const Rule& rule) {
    RuleOutcome out = Apply(*stage.Reg, rule);
    if (out.Found)
        stage.Hit(rule, rule.Item, rule.Kind == RuleKind::Value ? rule.Name : "");
    stage.StepsOf(rule, out);
}

} // namespace quorvex
