#pragma once
// An in-memory registry: four roots of case-insensitive key trees with typed
// values, behind the same access-object interface as the real one.
#include "engine/core/SystemServices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::fakes {

struct FakeValue {
    std::string Name;
    RegDataType Type = RegDataType::String;
    std::vector<std::uint8_t> Data; // text values: the text without terminator
};

struct FakeKey {
    std::string Name;
    std::vector<std::unique_ptr<FakeKey>> SubKeys; // enumeration order = insertion order
    std::vector<FakeValue> Values;
    // Neither the key nor its values can be deleted; a tree delete of a key
    // above takes everything else and fails.
    bool Undeletable = false;
    // What the registry answers a deletion that fails here.
    ChangeResult Refusal = ChangeResult::Failed(SurvivalReason::AccessDenied);

    FakeKey* Find(std::string_view name) const;
    FakeKey& Child(std::string_view name); // finds or creates
    FakeValue* FindValue(std::string_view name);
};

class FakeRegistryData {
  public:
    FakeKey& Root(RegRoot root) { return roots_[static_cast<int>(root)]; }
    // Walks a "\"-separated path; nullptr when a part is missing.
    FakeKey* Find(RegRoot root, std::string_view path);
    FakeKey& Create(RegRoot root, std::string_view path);
    void SetString(RegRoot root, std::string_view path, std::string_view name,
                   std::string_view text, RegDataType type = RegDataType::String);
    void SetBinary(RegRoot root, std::string_view path, std::string_view name,
                   std::vector<std::uint8_t> data);
    void SetInteger(RegRoot root, std::string_view path, std::string_view name,
                    std::uint32_t value);
    // Registry operations made through access objects, for cost checks.
    int Operations = 0;

  private:
    FakeKey roots_[4];
};

class FakeRegistry : public Registry {
  public:
    explicit FakeRegistry(FakeRegistryData& data) : data_(data) {}
    void SetRoot(RegRoot root) override;
    ChangeResult OpenKey(std::string_view path, bool canCreate) override;
    void CloseKey() override { open_ = nullptr; }
    bool KeyExists(std::string_view path) override;
    bool ValueExists(std::string_view name) override;
    std::optional<RegDataInfo> GetDataInfo(std::string_view name) override;
    std::optional<std::string> ReadString(std::string_view name) override;
    std::optional<std::vector<std::uint8_t>> ReadBinaryData(std::string_view name) override;
    std::optional<std::uint32_t> ReadInteger(std::string_view name) override;
    ChangeResult WriteString(std::string_view name, std::string_view value) override;
    ChangeResult WriteInteger(std::string_view name, std::uint32_t value) override;
    std::vector<std::string> GetValueNames() override;
    std::optional<RegValue> ReadValue(std::string_view name) override;
    ChangeResult WriteValue(std::string_view name, const RegValue& value) override;
    std::vector<std::string> GetKeyNames() override;
    ChangeResult DeleteValue(std::string_view name) override;
    ChangeResult DeleteKey(std::string_view path) override;
    bool HasOpenKey() const { return open_ != nullptr; }

  private:
    FakeKey* Resolve(std::string_view path, bool create);
    FakeRegistryData& data_;
    RegRoot root_ = RegRoot::CurrentUser;
    FakeKey* open_ = nullptr;
};

} // namespace quorvex::fakes
