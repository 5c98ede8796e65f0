// What a new file or folder takes from its folder on NTFS (ntfs-3g), when
// the folder's descriptor holds entries the writer cannot write whole: they
// are left out, the rest is kept (owner and group too), and what is handed
// down parses back as built. (ntfs-3g refuses a descriptor with a SID of
// more than 15 sub-authorities: such a one is refused by the parser, in
// the unit tests.) Skipped where no NTFS image can be mounted.
#include "engine/core/SecurityDescriptor.h"
#include "platform/offline/NtfsSecurity.h"
#include "platform/offline/OpenFile.h"

#include "offline/support/NtfsImage.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace quorvex::offline::fixtures {
namespace {

constexpr std::uint8_t Handed = AceObjectInherit | AceContainerInherit;
// Access-allowed object entry: it carries a GUID before its SID.
constexpr std::uint8_t AceAllowedObject = 5;

void Grow16(std::string& bytes, std::size_t at, std::size_t by) {
    const auto value = static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                                static_cast<unsigned char>(bytes[at + 1]) << 8) +
                       by;
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// The descriptor's bytes with its last entry (to the Administrators) of
// another type, or with another body after its mask, as an attacker
// writes it.
std::string WithLastEntry(std::string descriptor, std::uint8_t type, const std::string& body) {
    const std::string usual = *SidBytes(std::string(SidAdministrators));
    const std::size_t at = descriptor.rfind(usual);
    descriptor.replace(at, usual.size(), body);
    const std::size_t grown = body.size() - usual.size();
    descriptor[at - 8] = static_cast<char>(type);
    Grow16(descriptor, at - 6, grown);
    Grow16(descriptor, static_cast<unsigned char>(descriptor[16]) + 2u, grown);
    return descriptor;
}

struct Handing {
    const char* Name;
    std::string Folder; // its descriptor's bytes
    SecurityDescriptor ToAFile;
};

SecurityDescriptor WithEntries(std::vector<AccessEntry> entries) {
    SecurityDescriptor descriptor;
    descriptor.OwnerSid = std::string(SidAdministrators);
    descriptor.GroupSid = std::string(SidSystem);
    descriptor.DaclPresent = true;
    descriptor.Dacl = std::move(entries);
    return descriptor;
}

TEST(HandedDownSecurity, OnlyEntriesWrittenWholeAreHandedDown) {
    TempFolder folder;
    NtfsImage ntfs(folder.Path() + "/mnt");
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    const AccessEntry system{AceAccessAllowed, Handed, FullControl, std::string(SidSystem)};
    const AccessEntry admins{AceAccessAllowed, Handed, FullControl, std::string(SidAdministrators)};
    const AccessEntry systemHanded{AceAccessAllowed, AceInherited, FullControl,
                                   std::string(SidSystem)};
    const AccessEntry adminsHanded{AceAccessAllowed, AceInherited, FullControl,
                                   std::string(SidAdministrators)};
    const std::string plain = FormatSecurityDescriptor(WithEntries({system, admins}));
    const std::string adminsSid = *SidBytes(std::string(SidAdministrators));
    const Handing cases[] = {
        {"plain entries", plain, WithEntries({systemHanded, adminsHanded})},
        // Object flags (no GUIDs follow), then the SID.
        {"an object entry",
         WithLastEntry(plain, AceAllowedObject, std::string(4, '\0') + adminsSid),
         WithEntries({systemHanded})},
    };
    for (const Handing& c : cases) {
        const std::string path = ntfs.Root() + "/" + c.Name;
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << c.Name;
        ASSERT_EQ(setxattr(path.c_str(), "system.ntfs_acl", c.Folder.data(), c.Folder.size(), 0), 0)
            << c.Name;
        UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        std::optional<std::string> handed = HandedDownNtfsSecurity(fd.Get(), false);
        ASSERT_TRUE(handed) << c.Name;
        EXPECT_EQ(ParseSecurityDescriptor(*handed), c.ToAFile) << c.Name;
    }
}

} // namespace
} // namespace quorvex::offline::fixtures
