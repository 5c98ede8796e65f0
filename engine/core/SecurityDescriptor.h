#pragma once
// Windows security descriptors in their self-relative binary form, the form
// GetFileSecurityW returns and ntfs-3g keeps in "system.ntfs_acl": read far
// enough to tell who owns a folder and who may change it, and the one
// descriptor the program gives the folders it keeps backups in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// Well-known security identifiers, in their text form.
constexpr std::string_view SidEveryone = "S-1-1-0";
constexpr std::string_view SidCreatorOwner = "S-1-3-0";
constexpr std::string_view SidSystem = "S-1-5-18";
constexpr std::string_view SidAdministrators = "S-1-5-32-544";
constexpr std::string_view SidUsers = "S-1-5-32-545";
constexpr std::string_view SidTrustedInstaller =
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// Access entry types and flags, as stored.
constexpr std::uint8_t AceAccessAllowed = 0;
constexpr std::uint8_t AceAccessDenied = 1;
constexpr std::uint8_t AceObjectInherit = 0x01;
constexpr std::uint8_t AceContainerInherit = 0x02;
constexpr std::uint8_t AceInheritOnly = 0x08;
constexpr std::uint8_t AceInherited = 0x10;

// Access rights that change a folder or what is in it: write or add files,
// append or add folders, delete it or what it holds, change its permissions,
// take it over.
constexpr std::uint32_t RightsThatChange = 0x2 | 0x4 | 0x40 | 0x10000 | 0x40000 | 0x80000 |
                                           0x10000000 /* GENERIC_ALL */ |
                                           0x40000000 /* GENERIC_WRITE */;
// Of those, the rights that let a folder or an entry in it be removed,
// renamed or replaced, or its permissions changed: what aims a path.
constexpr std::uint32_t RightsThatRedirect =
    0x40 | 0x10000 | 0x40000 | 0x80000 | 0x10000000 /* GENERIC_ALL */;
constexpr std::uint32_t FullControl = 0x1F01FF;

struct AccessEntry {
    std::uint8_t Type = AceAccessAllowed;
    std::uint8_t Flags = 0;
    std::uint32_t Mask = 0;
    std::string Sid;
    bool operator==(const AccessEntry&) const = default;
};

struct SecurityDescriptor {
    std::string OwnerSid; // empty when the descriptor names no owner
    std::string GroupSid;
    bool DaclPresent = false;   // without an access list everyone may do anything
    bool DaclProtected = false; // entries of the folders above are not inherited
    std::vector<AccessEntry> Dacl;
    bool operator==(const SecurityDescriptor&) const = default;
};

// An entry FormatSecurityDescriptor writes whole: allowed or denied to a
// SID. Others (object, callback, audit entries) are read without theirs.
bool WritesWhole(const AccessEntry& entry);

// nullopt when the bytes are no self-relative descriptor.
std::optional<SecurityDescriptor> ParseSecurityDescriptor(std::string_view bytes);
std::string FormatSecurityDescriptor(const SecurityDescriptor& descriptor);

// "S-1-5-32-544" from its binary form and back; nullopt for malformed input.
std::optional<std::string> SidText(std::string_view bytes);
std::optional<std::string> SidBytes(std::string_view text);

// Owner Administrators, full control for SYSTEM and Administrators only,
// handed down to every folder and file inside, nothing inherited from above.
SecurityDescriptor PrivateFolderDescriptor();

} // namespace quorvex
