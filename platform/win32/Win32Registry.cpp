#include "platform/win32/Win32Registry.h"

#include "engine/core/RegistryTypeCodes.h"
#include "engine/core/Text.h"

#include "platform/win32/ChangeFailure.h"
#include "platform/win32/LateBound.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

#include <algorithm>
#include <cwchar>

namespace quorvex::win32 {

namespace {

// The 32-bit view; HKEY_CURRENT_USER\Software is shared by both views anyway.
// A 32-bit program sees that view by itself, and Windows 2000 refuses the
// flag (access denied), so only the 64-bit program asks for it.
#ifdef _WIN64
constexpr REGSAM View = KEY_WOW64_32KEY;
#else
constexpr REGSAM View = 0;
#endif

HKEY RootHandle(RegRoot root) {
    switch (root) {
    case RegRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegRoot::Users:
        return HKEY_USERS;
    }
    return HKEY_CURRENT_USER;
}

// Empty parts dropped, so "\A\\B\" names the same key as "A\B" (the
// registry itself rejects a leading backslash).
std::vector<std::wstring> KeyPathParts(std::string_view path) {
    std::vector<std::wstring> parts;
    for (std::string_view part : SplitPath(path))
        parts.push_back(Utf8ToWide(part));
    return parts;
}

std::wstring JoinKeyPath(const std::vector<std::wstring>& parts, std::size_t count) {
    std::wstring joined;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            joined += L'\\';
        joined += parts[i];
    }
    return joined;
}

std::wstring KeyPath(std::string_view path) {
    auto parts = KeyPathParts(path);
    return JoinKeyPath(parts, parts.size());
}

struct StoredValue {
    DWORD Type = REG_NONE;
    std::vector<std::uint8_t> Data;
};

std::optional<StoredValue> QueryValue(HKEY key, std::string_view name) {
    std::wstring wideName = Utf8ToWide(name);
    StoredValue value;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, wideName.c_str(), nullptr, &value.Type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        value.Data.resize(size);
        status =
            RegQueryValueExW(key, wideName.c_str(), nullptr, &value.Type, value.Data.data(), &size);
        if (status == ERROR_SUCCESS) {
            value.Data.resize(size);
            return value;
        }
    }
    return std::nullopt;
}

// Deletes the key `name` below `parent` in the view above. 32-bit Windows XP
// lacks RegDeleteKeyExW; there, as on any 32-bit Windows, the one view there
// is is the 32-bit view, and the plain call is right.
LSTATUS DeleteKeyInView(HKEY parent, const wchar_t* name) {
    using DeleteKeyExCall = LSTATUS(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);
    static const DeleteKeyExCall deleteKeyEx =
        LookUp<DeleteKeyExCall>(L"advapi32.dll", "RegDeleteKeyExW");
    return deleteKeyEx ? deleteKeyEx(parent, name, View, 0) : RegDeleteKeyW(parent, name);
}

// Deletes the sub-key `name` of `parent` with everything below it, its own
// sub-keys from the last index down to the first. RegDeleteTree does not take
// the view flag on every system, hence the walk.
LSTATUS DeleteKeyTree(HKEY parent, const std::wstring& name) {
    {
        RegKey key;
        if (LSTATUS status = RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | View, key.Receive());
            status != ERROR_SUCCESS)
            return status;
        DWORD subKeyCount = 0;
        RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subKeyCount, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr);
        for (DWORD index = subKeyCount; index-- > 0;) {
            wchar_t subKey[256]; // the longest key name is 255 characters
            DWORD length = 256;
            if (RegEnumKeyExW(key.Get(), index, subKey, &length, nullptr, nullptr, nullptr,
                              nullptr) == ERROR_SUCCESS)
                DeleteKeyTree(key.Get(), std::wstring(subKey, length));
        }
    }
    return DeleteKeyInView(parent, name.c_str());
}

// A change asked of a key that is not open.
const ChangeResult NoOpenKey = ChangeResult::Failed(SurvivalReason::Other);

} // namespace

Win32Registry::Win32Registry(RegAccess access)
    : access_((access == RegAccess::ReadWrite ? KEY_READ | KEY_WRITE : KEY_READ) | View) {}

void Win32Registry::SetRoot(RegRoot root) {
    open_.Reset();
    root_ = RootHandle(root);
}

ChangeResult Win32Registry::OpenKey(std::string_view path, bool canCreate) {
    std::wstring subKey = KeyPath(path);
    RegKey key;
    LSTATUS status =
        canCreate ? RegCreateKeyExW(Base(), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    access_, nullptr, key.Receive(), nullptr)
                  : RegOpenKeyExW(Base(), subKey.c_str(), 0, access_, key.Receive());
    open_ = status == ERROR_SUCCESS ? std::move(key) : RegKey();
    return ResultOfError(status);
}

bool Win32Registry::KeyExists(std::string_view path) {
    RegKey key;
    return RegOpenKeyExW(Base(), KeyPath(path).c_str(), 0, KEY_READ | View, key.Receive()) ==
           ERROR_SUCCESS;
}

bool Win32Registry::ValueExists(std::string_view name) {
    return open_ && RegQueryValueExW(open_.Get(), Utf8ToWide(name).c_str(), nullptr, nullptr,
                                     nullptr, nullptr) == ERROR_SUCCESS;
}

std::optional<RegDataInfo> Win32Registry::GetDataInfo(std::string_view name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (!open_ || RegQueryValueExW(open_.Get(), Utf8ToWide(name).c_str(), nullptr, &type, nullptr,
                                   &size) != ERROR_SUCCESS)
        return std::nullopt;
    return RegDataInfo{RegDataTypeOf(type), size};
}

std::optional<std::string> Win32Registry::ReadString(std::string_view name) {
    auto value = open_ ? QueryValue(open_.Get(), name) : std::nullopt;
    if (!value)
        return std::string();
    if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ)
        return std::nullopt;
    std::wstring text(value->Data.size() / sizeof(wchar_t), L'\0');
    std::copy_n(value->Data.data(), text.size() * sizeof(wchar_t),
                reinterpret_cast<std::uint8_t*>(text.data()));
    text.resize(std::wcslen(text.c_str())); // up to the terminator, if it was stored
    return WideToUtf8(text);
}

std::optional<std::vector<std::uint8_t>> Win32Registry::ReadBinaryData(std::string_view name) {
    auto value = open_ ? QueryValue(open_.Get(), name) : std::nullopt;
    if (!value || value->Type != REG_BINARY)
        return std::nullopt;
    return std::move(value->Data);
}

std::optional<std::uint32_t> Win32Registry::ReadInteger(std::string_view name) {
    DWORD type = REG_NONE;
    DWORD number = 0;
    DWORD size = sizeof number;
    if (!open_ ||
        RegQueryValueExW(open_.Get(), Utf8ToWide(name).c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof number)
        return std::nullopt;
    return number;
}

ChangeResult Win32Registry::WriteString(std::string_view name, std::string_view value) {
    if (!open_)
        return NoOpenKey;
    std::wstring text = Utf8ToWide(value);
    return ResultOfError(RegSetValueExW(open_.Get(), Utf8ToWide(name).c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
}

ChangeResult Win32Registry::WriteInteger(std::string_view name, std::uint32_t value) {
    if (!open_)
        return NoOpenKey;
    DWORD number = value;
    return ResultOfError(RegSetValueExW(open_.Get(), Utf8ToWide(name).c_str(), 0, REG_DWORD,
                                        reinterpret_cast<const BYTE*>(&number), sizeof number));
}

std::vector<std::string> Win32Registry::GetValueNames() {
    std::vector<std::string> names;
    DWORD longest = 0;
    if (!open_ ||
        RegQueryInfoKeyW(open_.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    std::wstring name(longest + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = longest + 1;
        if (RegEnumValueW(open_.Get(), index, name.data(), &length, nullptr, nullptr, nullptr,
                          nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(WideToUtf8(std::wstring_view(name.data(), length)));
    }
    return names;
}

std::optional<RegValue> Win32Registry::ReadValue(std::string_view name) {
    auto value = open_ ? QueryValue(open_.Get(), name) : std::nullopt;
    if (!value)
        return std::nullopt;
    return RegValue{value->Type, std::move(value->Data)};
}

ChangeResult Win32Registry::WriteValue(std::string_view name, const RegValue& value) {
    if (!open_)
        return NoOpenKey;
    return ResultOfError(RegSetValueExW(open_.Get(), Utf8ToWide(name).c_str(), 0, value.Type,
                                        value.Data.data(), static_cast<DWORD>(value.Data.size())));
}

std::vector<std::string> Win32Registry::GetKeyNames() {
    std::vector<std::string> names;
    if (!open_)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t subKey[256]; // the longest key name is 255 characters
        DWORD length = 256;
        LSTATUS status =
            RegEnumKeyExW(open_.Get(), index, subKey, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS)
            break;
        names.push_back(WideToUtf8(std::wstring_view(subKey, length)));
    }
    return names;
}

// NtQueryKey with KeyBasicInformation: every NT has it in ntdll.
std::optional<std::string> Win32Registry::OpenKeyName() {
    using QueryKeyCall = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    struct BasicInformation {
        LARGE_INTEGER LastWriteTime;
        ULONG TitleIndex;
        ULONG NameLength; // in bytes
        wchar_t Name[256];
    };
    static const auto queryKey = LookUp<QueryKeyCall>(L"ntdll.dll", "NtQueryKey");
    constexpr int KeyBasicInformation = 0;
    BasicInformation info{};
    ULONG length = 0;
    if (!open_ || !queryKey ||
        queryKey(open_.Get(), KeyBasicInformation, &info, sizeof info, &length) < 0 ||
        info.NameLength / sizeof(wchar_t) > std::size(info.Name))
        return std::nullopt;
    return WideToUtf8(std::wstring_view(info.Name, info.NameLength / sizeof(wchar_t)));
}

ChangeResult Win32Registry::DeleteValue(std::string_view name) {
    if (!open_)
        return NoOpenKey;
    return ResultOfError(RegDeleteValueW(open_.Get(), Utf8ToWide(name).c_str()));
}

ChangeResult Win32Registry::DeleteKey(std::string_view path) {
    auto parts = KeyPathParts(path);
    if (parts.empty())
        return NoOpenKey;
    if (parts.size() == 1)
        return ResultOfError(DeleteKeyTree(Base(), parts.back()));
    RegKey parent;
    if (LSTATUS status = RegOpenKeyExW(Base(), JoinKeyPath(parts, parts.size() - 1).c_str(), 0,
                                       KEY_READ | View, parent.Receive());
        status != ERROR_SUCCESS)
        return ResultOfError(status);
    return ResultOfError(DeleteKeyTree(parent.Get(), parts.back()));
}

} // namespace quorvex::win32

namespace quorvex {

std::unique_ptr<Registry> Win32SystemServices::CreateRegistry(RegAccess access) {
    return std::make_unique<win32::Win32Registry>(access);
}

} // namespace quorvex
