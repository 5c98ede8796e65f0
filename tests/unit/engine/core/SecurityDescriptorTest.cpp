#include "engine/core/SecurityDescriptor.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(SecurityDescriptor, SidsGoToTextAndBack) {
    for (std::string_view sid : {SidEveryone, SidCreatorOwner, SidSystem, SidAdministrators,
                                 std::string_view("S-1-5-21-3623811015-3361044348-30300820-1013")})
        EXPECT_EQ(SidText(SidBytes(sid).value()), std::string(sid));
    EXPECT_EQ(SidBytes("S-1-5-32-544"),
              std::string("\x01\x02\x00\x00\x00\x00\x00\x05\x20\x00\x00\x00\x20\x02\x00\x00", 16));
    for (std::string_view bad : {"", "S-1-", "S-1-5-", "S-2-5-18", "S-1-5-x", "S-1-5-4294967296"})
        EXPECT_EQ(SidBytes(bad), std::nullopt) << bad;
}

// The private descriptor as the system gets it: owner, protection and each
// entry survive the trip through the bytes.
TEST(SecurityDescriptor, ThePrivateOneIsOwnedByAdministratorsAndInheritsNothing) {
    SecurityDescriptor made = PrivateFolderDescriptor();
    std::string bytes = FormatSecurityDescriptor(made);
    auto read = ParseSecurityDescriptor(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, made);
    EXPECT_EQ(read->OwnerSid, SidAdministrators);
    EXPECT_TRUE(read->DaclPresent);
    EXPECT_TRUE(read->DaclProtected);
    const std::uint8_t down = AceObjectInherit | AceContainerInherit;
    EXPECT_EQ(read->Dacl,
              (std::vector<AccessEntry>{
                  {AceAccessAllowed, down, FullControl, std::string(SidSystem)},
                  {AceAccessAllowed, down, FullControl, std::string(SidAdministrators)}}));
    // Control: self-relative, DACL present, DACL protected.
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8,
              0x9004);
}

TEST(SecurityDescriptor, DamagedBytesAreNoDescriptor) {
    const std::string good = FormatSecurityDescriptor(PrivateFolderDescriptor());
    struct Case {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 12)},
        {"access list cut", good.substr(0, good.size() - 4)},
        {"revision 2", "\x02" + good.substr(1)},
        {"not self-relative", good.substr(0, 3) + '\x10' + good.substr(4)},
        {"owner beyond the end",
         good.substr(0, 4) + std::string("\xff\x00\x00\x00", 4) + good.substr(8)},
        // One more than Windows gives: the writer could not write it back.
        {"owner of 16 sub-authorities", good.substr(0, 21) + '\x10' + good.substr(22)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSecurityDescriptor(c.Bytes), std::nullopt) << c.What;
    std::string hugeEntry = good;
    // Header, owner, group and access list header: then the first entry,
    // whose size is made larger than the list.
    hugeEntry[20 + 16 + 12 + 8 + 2] = '\x7f';
    EXPECT_EQ(ParseSecurityDescriptor(hugeEntry), std::nullopt);
}

} // namespace
} // namespace quorvex
