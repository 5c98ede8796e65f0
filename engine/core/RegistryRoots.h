#pragma once
// The registry's root keys by name: the full name a finding, a backup and a
// .reg file carry, and the abbreviation a scan log line shows. A name of no
// root is refused, never taken for another root.
#include <optional>
#include <string_view>

namespace quorvex {

enum class RegRoot { LocalMachine, CurrentUser, ClassesRoot, Users };

struct RootKeyNames {
    RegRoot Root;
    std::string_view Name;
    std::string_view Abbreviation;
};

inline constexpr RootKeyNames RootKeys[] = {
    {RegRoot::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {RegRoot::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {RegRoot::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {RegRoot::Users, "HKEY_USERS", "HKU"},
};

constexpr const RootKeyNames& RootKeyNamesOf(RegRoot root) {
    for (const RootKeyNames& names : RootKeys)
        if (names.Root == root)
            return names;
    return RootKeys[0]; // unreachable: every root is in the table
}

constexpr std::string_view RootKeyName(RegRoot root) {
    return RootKeyNamesOf(root).Name;
}
constexpr std::string_view RootKeyAbbreviation(RegRoot root) {
    return RootKeyNamesOf(root).Abbreviation;
}

// The root of a full name in any letter case ("HKEY_Classes_root"); nullopt
// for any other text, abbreviations included.
std::optional<RegRoot> ParseRootKeyName(std::string_view name);

} // namespace quorvex
