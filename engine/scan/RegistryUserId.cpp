// The user-id rule: a vendor key of the current user whose finding also
// keeps the user id the vendor stored below it, for the report.
#include "engine/scan/RegistryStage.h"

#include <algorithm>

namespace quorvex {
namespace {

// The user id is a binary value of at most this many bytes.
constexpr std::uint32_t MaxUserIdSize = 63;

void KeepUserId(RegistryStage& stage, const Rule& rule) {
    Registry& reg = *stage.Reg;
    if (!reg.OpenKey(rule.Text, false))
        return;
    std::optional<RegDataInfo> info = reg.GetDataInfo(rule.Name);
    if (!info || info->Type != RegDataType::Binary || info->Size > MaxUserIdSize)
        return;
    std::optional<std::vector<std::uint8_t>> data = reg.ReadBinaryData(rule.Name);
    if (!data || data->size() > MaxUserIdSize)
        return;
    ProgramState& state = stage.Ctx.State;
    std::copy(data->begin(), data->end(), state.UserIdData.begin());
    state.UserIdSize = static_cast<int>(data->size());
}

} // namespace

void ApplyUserIdRule(RegistryStage& stage, const Rule& rule) {
    Registry& reg = *stage.Reg;
    stage.Ctx.State.UserIdSize = 0;
    reg.SetRoot(rule.Root);
    RuleOutcome out;
    out.KeyOpened = out.Found = reg.KeyExists(rule.Path);
    if (out.Found) {
        stage.Hit(rule, rule.Item);
        KeepUserId(stage, rule);
    }
    reg.CloseKey();
    stage.StepsOf(rule, out);
}

} // namespace quorvex
