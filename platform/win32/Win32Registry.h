#pragma once
// One registry access object on the Win32 registry. Every key is opened in
// the 32-bit view (KEY_WOW64_32KEY), so the 64-bit build finds and removes
// the same entries that the 32-bit programs of the four families wrote.
#include "engine/core/SystemServices.h"
#include "platform/win32/Handles.h"

#include <string>

namespace quorvex::win32 {

class Win32Registry : public Registry {
  public:
    explicit Win32Registry(RegAccess access);

    void SetRoot(RegRoot root) override;
    ChangeResult OpenKey(std::string_view path, bool canCreate) override;
    void CloseKey() override { open_.Reset(); }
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
    std::optional<std::string> OpenKeyName() override;
    ChangeResult DeleteValue(std::string_view name) override;
    ChangeResult DeleteKey(std::string_view path) override;

  private:
    // The open key, or the root when none is open: what paths are relative to.
    HKEY Base() const { return open_ ? open_.Get() : root_; }

    REGSAM access_;
    HKEY root_ = HKEY_CURRENT_USER;
    RegKey open_;
};

} // namespace quorvex::win32
