#pragma once
// A registry access object on the hives of a mounted installation, through
// one view (machine or profile). Changes reach only hives opened for
// writing, through an object made for writing; they are made in memory and
// the installation saves them (CommitChangedHives).
#include "engine/core/SystemServices.h"
#include "platform/offline/RegistryView.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvex::offline {

class OfflineRegistry : public Registry {
  public:
    OfflineRegistry(RegistryView view, RegAccess access)
        : view_(std::move(view)), access_(access) {}

    void SetRoot(RegRoot root) override;
    ChangeResult OpenKey(std::string_view path, bool canCreate) override;
    void CloseKey() override { open_.reset(); }
    bool KeyExists(std::string_view path) override;
    bool ValueExists(std::string_view name) override;
    std::optional<RegDataInfo> GetDataInfo(std::string_view name) override;
    std::optional<std::string> ReadString(std::string_view name) override;
    std::optional<std::vector<std::uint8_t>> ReadBinaryData(std::string_view name) override;
    std::optional<std::uint32_t> ReadInteger(std::string_view name) override;
    std::vector<std::string> GetKeyNames() override;
    ChangeResult WriteString(std::string_view name, std::string_view value) override;
    ChangeResult WriteInteger(std::string_view name, std::uint32_t value) override;
    std::vector<std::string> GetValueNames() override;
    std::optional<RegValue> ReadValue(std::string_view name) override;
    ChangeResult WriteValue(std::string_view name, const RegValue& value) override;
    ChangeResult DeleteValue(std::string_view name) override;
    ChangeResult DeleteKey(std::string_view path) override;
    ChangeResult CheckKeyTree(std::string_view path) override;

  private:
    struct OpenedKey {
        std::vector<std::string> Path; // as asked for, below the root
        Hive* In;
        hive_node_h Node;
    };

    // The parts below the root of a path relative to the open key (or the root).
    std::vector<std::string> PathFromRoot(std::string_view path) const;
    // The path relative to the open key (or the root), resolved to its key.
    std::optional<OpenedKey> Resolve(std::string_view path) const;
    std::optional<OpenedKey> Locate(std::vector<std::string> parts) const;
    // The key at the path, answered in created, with every missing key on
    // the way made.
    ChangeResult Create(std::string_view path, std::optional<OpenedKey>& created);
    bool Writable() const { return access_ == RegAccess::ReadWrite; }
    std::optional<HiveValueData> Data(std::string_view name) const;

    RegistryView view_;
    RegAccess access_;
    RegRoot root_ = RegRoot::CurrentUser;
    std::optional<OpenedKey> open_;
};

} // namespace quorvex::offline
