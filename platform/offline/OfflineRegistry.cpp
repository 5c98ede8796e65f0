#include "platform/offline/OfflineRegistry.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RegistryLimits.h"
#include "engine/core/RegistryTypeCodes.h"
#include "engine/core/Text.h"
#include "platform/offline/HiveWalk.h"
#include "platform/offline/Utf16.h"

namespace quorvex::offline {

namespace {

// A hive opened for reading refuses a change as the running registry
// refuses one without the right to it.
const ChangeResult ReadOnly = ChangeResult::Failed(SurvivalReason::AccessDenied);

} // namespace

void OfflineRegistry::SetRoot(RegRoot root) {
    open_.reset();
    root_ = root;
}

std::vector<std::string> OfflineRegistry::PathFromRoot(std::string_view path) const {
    std::vector<std::string> parts = open_ ? open_->Path : std::vector<std::string>();
    for (std::string_view part : SplitPath(path))
        parts.emplace_back(part);
    return parts;
}

std::optional<OfflineRegistry::OpenedKey> OfflineRegistry::Resolve(std::string_view path) const {
    // Redirection depends on the whole path from the root, so a path below
    // the open key is resolved from the root again.
    return Locate(PathFromRoot(path));
}

std::optional<OfflineRegistry::OpenedKey>
OfflineRegistry::Locate(std::vector<std::string> parts) const {
    std::optional<HiveKeyPath> located = view_.Locate(root_, parts);
    if (!located || !located->In)
        return std::nullopt;
    hive_node_h node = located->In->Find(located->In->Root(), located->Parts);
    if (node == 0)
        return std::nullopt;
    return OpenedKey{std::move(parts), located->In, node};
}

ChangeResult OfflineRegistry::Create(std::string_view path, std::optional<OpenedKey>& created) {
    std::vector<std::string> parts = PathFromRoot(path);
    std::optional<HiveKeyPath> located = view_.Locate(root_, parts);
    if (!located || !located->In)
        return ChangeResult::Failed(SurvivalReason::Other);
    Hive& hive = *located->In;
    hive_node_h node = hive.Root();
    for (const std::string& part : located->Parts) {
        hive_node_h child = hive.Child(node, part);
        ChangeResult added = child != 0 ? ChangeResult::Done() : hive.AddKey(node, part, child);
        if (!added)
            return added;
        node = child;
    }
    created = OpenedKey{std::move(parts), &hive, node};
    return ChangeResult::Done();
}

ChangeResult OfflineRegistry::OpenKey(std::string_view path, bool canCreate) {
    std::optional<OpenedKey> key = Resolve(path);
    ChangeResult result = key ? ChangeResult::Done() : ChangeResult::Failed(SurvivalReason::Other);
    if (!key && canCreate)
        result = Writable() ? Create(path, key) : ReadOnly;
    open_ = std::move(key);
    return result;
}

bool OfflineRegistry::KeyExists(std::string_view path) {
    return Resolve(path).has_value();
}

std::optional<HiveValueData> OfflineRegistry::Data(std::string_view name) const {
    if (!open_)
        return std::nullopt;
    hive_value_h value = open_->In->Value(open_->Node, name);
    return value ? open_->In->Data(value) : std::nullopt;
}

bool OfflineRegistry::ValueExists(std::string_view name) {
    return open_ && open_->In->Value(open_->Node, name) != 0;
}

std::optional<RegDataInfo> OfflineRegistry::GetDataInfo(std::string_view name) {
    std::optional<HiveValueData> data = Data(name);
    if (!data)
        return std::nullopt;
    return RegDataInfo{RegDataTypeOf(data->Type), static_cast<std::uint32_t>(data->Bytes.size())};
}

std::optional<std::string> OfflineRegistry::ReadString(std::string_view name) {
    std::optional<HiveValueData> data = Data(name);
    if (!data)
        return std::string();
    if (data->Type != hive_t_REG_SZ && data->Type != hive_t_REG_EXPAND_SZ)
        return std::nullopt;
    return Utf16LeToUtf8(data->Bytes.data(), data->Bytes.size());
}

std::optional<std::vector<std::uint8_t>> OfflineRegistry::ReadBinaryData(std::string_view name) {
    std::optional<HiveValueData> data = Data(name);
    if (!data || data->Type != hive_t_REG_BINARY)
        return std::nullopt;
    return std::vector<std::uint8_t>(data->Bytes.begin(), data->Bytes.end());
}

std::optional<std::uint32_t> OfflineRegistry::ReadInteger(std::string_view name) {
    std::optional<HiveValueData> data = Data(name);
    return data ? DwordOf(*data) : std::nullopt;
}

std::vector<std::string> OfflineRegistry::GetKeyNames() {
    return open_ ? open_->In->ChildNames(open_->Node) : std::vector<std::string>();
}

ChangeResult OfflineRegistry::DeleteValue(std::string_view name) {
    if (!Writable())
        return ReadOnly;
    if (!open_)
        return ChangeResult::Failed(SurvivalReason::Other);
    return open_->In->DeleteValue(open_->Node, name);
}

ChangeResult OfflineRegistry::DeleteKey(std::string_view path) {
    if (!Writable() || SplitPath(path).empty())
        return ReadOnly; // the root stays, as on the running registry
    std::optional<OpenedKey> key = Resolve(path);
    if (!key)
        return ChangeResult::Failed(SurvivalReason::Other);
    if (ChangeResult deleted = key->In->DeleteKey(key->Node); !deleted)
        return deleted;
    // The open key may have gone with it.
    if (open_)
        open_ = Locate(open_->Path);
    return ChangeResult::Done();
}

ChangeResult OfflineRegistry::CheckKeyTree(std::string_view path) {
    std::optional<OpenedKey> key = Resolve(path);
    if (!key)
        return ChangeResult::Done(); // nothing there to walk
    const HiveWalk tree = WalkKeyTree(*key->In, key->Node, WalkPurpose::Change, MaxKeysPerFinding);
    return tree.Whole() ? ChangeResult::Done() : ChangeResult::Failed(tree.Problem);
}

std::vector<std::string> OfflineRegistry::GetValueNames() {
    return open_ ? open_->In->ValueNames(open_->Node) : std::vector<std::string>();
}

std::optional<RegValue> OfflineRegistry::ReadValue(std::string_view name) {
    std::optional<HiveValueData> data = Data(name);
    if (!data)
        return std::nullopt;
    return RegValue{data->Type, std::vector<std::uint8_t>(data->Bytes.begin(), data->Bytes.end())};
}

ChangeResult OfflineRegistry::WriteValue(std::string_view name, const RegValue& value) {
    if (!Writable())
        return ReadOnly;
    if (!open_)
        return ChangeResult::Failed(SurvivalReason::Other);
    return open_->In->SetValue(open_->Node, name, value.Type, value.Data);
}

ChangeResult OfflineRegistry::WriteString(std::string_view name, std::string_view value) {
    return WriteValue(name, RegValue{hive_t_REG_SZ, Utf8ToUtf16Le(value)});
}

ChangeResult OfflineRegistry::WriteInteger(std::string_view name, std::uint32_t value) {
    std::vector<std::uint8_t> bytes;
    AppendLe32(bytes, value);
    return WriteValue(name, RegValue{hive_t_REG_DWORD, std::move(bytes)});
}

} // namespace quorvex::offline
