/*
 * Keeps registry roots as trees of keys and values, and works on them through a cursor, open_.
 * SetRoot chooses a root and clears the cursor, OpenKey sets it, and the calls that take a value
 * name then act on the open key; paths start at the open key or, with none open, at the root.
 * Every operation on FakeRegistry here adds one to data_.Operations, apart from SetRoot and the
 * helper Resolve, while filling FakeRegistryData directly is not counted. Texts are kept as UTF-8
 * without a terminator; ReadValue and WriteValue convert them to and from the stored form.
 */
#include "fakes/FakeRegistry.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RegistryTypeCodes.h"
#include "engine/core/Text.h"
#include "engine/core/Utf16.h"

#include <algorithm>

namespace quorvex::fakes {

// Walks the siblings in order, ignoring ASCII case. Since Child searches first too, adding 20,000
// new keys one by one under one parent takes about 200 million name comparisons.
FakeKey* FakeKey::Find(std::string_view name) const {
    for (const auto& k : SubKeys)
        if (SameTextAscii(k->Name, name))
            return k.get();
    return nullptr;
}

// Returns the existing key if there is one, with the spelling it was created with; otherwise
// appends a new one.
FakeKey& FakeKey::Child(std::string_view name) {
    if (FakeKey* k = Find(name))
        return *k;
    auto k = std::make_unique<FakeKey>();
    k->Name = name;
    SubKeys.push_back(std::move(k));
    return *SubKeys.back();
}

// The pointer goes into the Values vector itself, so adding or erasing a value of this key can
// invalidate it. Keys are allocated singly and do not have this limit.
FakeValue* FakeKey::FindValue(std::string_view name) {
    for (auto& v : Values)
        if (SameTextAscii(v.Name, name))
            return &v;
    return nullptr;
}

FakeKey* FakeRegistryData::Find(RegRoot root, std::string_view path) {
    // A path without parts returns the root itself.
    FakeKey* k = &Root(root);
    for (auto part : SplitPath(path))
        if (!(k = k->Find(part)))
            return nullptr;
    return k;
}

FakeKey& FakeRegistryData::Create(RegRoot root, std::string_view path) {
    FakeKey* k = &Root(root);
    for (auto part : SplitPath(path))
        k = &k->Child(part);
    return *k;
}

static void Put(FakeKey& key, std::string_view name, RegDataType type,
                std::vector<std::uint8_t> data) {
    // Overwriting keeps the value's place in the listing and the spelling of its name, but
    // replaces its type along with the data.
    if (FakeValue* v = key.FindValue(name)) {
        v->Type = type;
        v->Data = std::move(data);
    } else {
        key.Values.push_back({std::string(name), type, std::move(data)});
    }
}

void FakeRegistryData::SetString(RegRoot root, std::string_view path, std::string_view name,
                                 std::string_view text, RegDataType type) {
    Put(Create(root, path), name, type, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void FakeRegistryData::SetBinary(RegRoot root, std::string_view path, std::string_view name,
                                 std::vector<std::uint8_t> data) {
    Put(Create(root, path), name, RegDataType::Binary, std::move(data));
}

void FakeRegistryData::SetInteger(RegRoot root, std::string_view path, std::string_view name,
                                  std::uint32_t value) {
    std::vector<std::uint8_t> bytes;
    // Lowest byte first, as ReadInteger expects: 0x1234 is stored as 34 12 00 00.
    AppendLe32(bytes, value);
    Put(Create(root, path), name, RegDataType::Integer, std::move(bytes));
}

void FakeRegistry::SetRoot(RegRoot root) {
    root_ = root;
    // The cursor points into the former root's tree, and paths would go on being resolved from
    // there.
    open_ = nullptr;
}

FakeKey* FakeRegistry::Resolve(std::string_view path, bool create) {
    // With Software open, the path "Bench" means Software\Bench, and "Software\Bench" would look
    // for a second Software below the first.
    FakeKey* k = open_ ? open_ : &data_.Root(root_);
    for (auto part : SplitPath(path)) {
        FakeKey* next = k->Find(part);
        if (!next && !create)
            return nullptr;
        k = next ? next : &k->Child(part);
    }
    return k;
}

ChangeResult FakeRegistry::OpenKey(std::string_view path, bool canCreate) {
    ++data_.Operations;
    // A failed open also closes the key that was open, so the next path starts at the root again.
    open_ = Resolve(path, canCreate);
    return open_ ? ChangeResult::Done() : ChangeResult::Failed(SurvivalReason::Other);
}

bool FakeRegistry::KeyExists(std::string_view path) {
    ++data_.Operations;
    // Looks without moving the cursor.
    return Resolve(path, false) != nullptr;
}

bool FakeRegistry::ValueExists(std::string_view name) {
    ++data_.Operations;
    return open_ && open_->FindValue(name);
}

std::optional<RegDataInfo> FakeRegistry::GetDataInfo(std::string_view name) {
    ++data_.Operations;
    FakeValue* v = open_ ? open_->FindValue(name) : nullptr;
    if (!v)
        return std::nullopt;
    // The text "abc" is held as 3 bytes and reported as 4; 3 bytes of binary data are reported as
    // 3.
    std::uint32_t size = static_cast<std::uint32_t>(v->Data.size());
    if (v->Type == RegDataType::String || v->Type == RegDataType::ExpandString)
        ++size; // stored with its terminator
    return RegDataInfo{v->Type, size};
}

std::optional<std::string> FakeRegistry::ReadString(std::string_view name) {
    ++data_.Operations;
    FakeValue* v = open_ ? open_->FindValue(name) : nullptr;
    // A missing value, or no open key, reads as an empty string; nullopt is kept for a value of
    // another type. ReadBinaryData and ReadInteger return nullopt for both.
    if (!v)
        return std::string();
    if (v->Type != RegDataType::String && v->Type != RegDataType::ExpandString)
        return std::nullopt;
    return std::string(v->Data.begin(), v->Data.end());
}

std::optional<std::vector<std::uint8_t>> FakeRegistry::ReadBinaryData(std::string_view name) {
    ++data_.Operations;
    FakeValue* v = open_ ? open_->FindValue(name) : nullptr;
    if (!v || v->Type != RegDataType::Binary)
        return std::nullopt;
    return v->Data;
}

std::optional<std::uint32_t> FakeRegistry::ReadInteger(std::string_view name) {
    ++data_.Operations;
    FakeValue* v = open_ ? open_->FindValue(name) : nullptr;
    // The length has to be tested, as WriteValue stores integer data of whatever length it is
    // given and the loop below reads four bytes.
    if (!v || v->Type != RegDataType::Integer || v->Data.size() != 4)
        return std::nullopt;
    std::uint32_t value = 0;
    // Starts at the highest byte: 34 12 00 00 gives 0, 0, 0x12 and then 0x1234.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | v->Data[static_cast<std::size_t>(i)];
    return value;
}

ChangeResult FakeRegistry::WriteString(std::string_view name, std::string_view value) {
    ++data_.Operations;
    // Without an open key a write reports AccessDenied, while a failed OpenKey reports Other.
    if (!open_)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    Put(*open_, name, RegDataType::String, std::vector<std::uint8_t>(value.begin(), value.end()));
    return ChangeResult::Done();
}

ChangeResult FakeRegistry::WriteInteger(std::string_view name, std::uint32_t value) {
    ++data_.Operations;
    if (!open_)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    std::vector<std::uint8_t> bytes;
    AppendLe32(bytes, value);
    Put(*open_, name, RegDataType::Integer, std::move(bytes));
    return ChangeResult::Done();
}

namespace {

// The code a value of this type is stored with; none (0) for an unknown one.
std::uint32_t TypeCodeOf(RegDataType type) {
    // A value keeps only its RegDataType, so the code is found by asking RegDataTypeOf about each
    // candidate. That leaves the mapping in one place.
    for (std::uint32_t code : {RegSz, RegExpandSz, RegBinary, RegDword, RegMultiSz})
        if (RegDataTypeOf(code) == type)
            return code;
    return 0;
}

bool IsText(RegDataType type) {
    return type == RegDataType::String || type == RegDataType::ExpandString;
}

} // namespace

std::vector<std::string> FakeRegistry::GetValueNames() {
    ++data_.Operations;
    std::vector<std::string> names;
    // No open key and a key without values both give an empty list.
    if (open_)
        for (const FakeValue& v : open_->Values)
            names.push_back(v.Name);
    return names;
}

// Texts go out as the registry stores them: UTF-16LE with a terminator.
std::optional<RegValue> FakeRegistry::ReadValue(std::string_view name) {
    ++data_.Operations;
    FakeValue* v = open_ ? open_->FindValue(name) : nullptr;
    if (!v)
        return std::nullopt;
    RegValue value;
    value.Type = TypeCodeOf(v->Type);
    std::string bytes(v->Data.begin(), v->Data.end());
    // "ab" goes out as the six bytes 61 00 62 00 00 00, although GetDataInfo reports 3 for it.
    if (IsText(v->Type))
        bytes = Utf16ToBytes(Utf8ToUtf16(bytes) + u'\0');
    value.Data.assign(bytes.begin(), bytes.end());
    return value;
}

ChangeResult FakeRegistry::WriteValue(std::string_view name, const RegValue& value) {
    ++data_.Operations;
    if (!open_)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    const RegDataType type = RegDataTypeOf(value.Type);
    std::vector<std::uint8_t> data = value.Data;
    if (IsText(type)) {
        std::u16string text = BytesToUtf16(std::string(data.begin(), data.end()));
        // Drops one terminator at most, the one ReadValue adds, so a text read and written back is
        // stored unchanged. The test for empty is needed because back() on an empty string is
        // undefined.
        if (!text.empty() && text.back() == u'\0')
            text.pop_back();
        std::string utf8 = Utf16ToUtf8(text);
        data.assign(utf8.begin(), utf8.end());
    }
    Put(*open_, name, type, std::move(data));
    return ChangeResult::Done();
}

std::vector<std::string> FakeRegistry::GetKeyNames() {
    ++data_.Operations;
    std::vector<std::string> names;
    if (open_)
        for (const auto& k : open_->SubKeys)
            names.push_back(k->Name);
    return names;
}

ChangeResult FakeRegistry::DeleteValue(std::string_view name) {
    ++data_.Operations;
    if (!open_)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    // The flag protects a key's values as well as the key, and the answer is the refusal set on
    // that key.
    if (open_->Undeletable)
        return open_->Refusal;
    auto& values = open_->Values;
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const FakeValue& v) { return SameTextAscii(v.Name, name); });
    if (it == values.end())
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    values.erase(it);
    return ChangeResult::Done();
}

namespace {

// As the system's tree delete: every sub-key that can go goes, deepest first,
// whatever fails beside it; the key itself only when nothing is left below.
bool DeleteBelow(FakeKey& key) {
    auto& subs = key.SubKeys;
    // Runs backwards so that an erase does not shift the sub-keys still to be visited. With
    // sub-keys A, B and C and only A undeletable, C and B go, A stays, and the result is false.
    // The key passed in is left for the caller to erase.
    for (std::size_t i = subs.size(); i-- > 0;)
        if (DeleteBelow(*subs[i]))
            subs.erase(subs.begin() + static_cast<std::ptrdiff_t>(i));
    return !key.Undeletable && subs.empty();
}

} // namespace

ChangeResult FakeRegistry::DeleteKey(std::string_view path) {
    ++data_.Operations;
    auto parts = SplitPath(path);
    // No parts would mean the starting key itself, which cannot be deleted this way.
    if (parts.empty())
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    FakeKey* parent = open_ ? open_ : &data_.Root(root_);
    // Stops one part early, at the parent, because the parent's list owns the key to be erased.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (!(parent = parent->Find(parts[i])))
            return ChangeResult::Failed(SurvivalReason::AccessDenied);
    auto& subs = parent->SubKeys;
    auto it = std::find_if(subs.begin(), subs.end(), [&](const std::unique_ptr<FakeKey>& k) {
        return SameTextAscii(k->Name, parts.back());
    });
    if (it == subs.end())
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    // On a refusal the sub-keys that could go are already gone. The reason returned is that of the
    // key asked for, even when a key below it was the one that stayed.
    if (!DeleteBelow(**it))
        return (*it)->Refusal;
    if (open_ && open_ == it->get())
        open_ = nullptr;
    subs.erase(it);
    return ChangeResult::Done();
}

} // namespace quorvex::fakes
