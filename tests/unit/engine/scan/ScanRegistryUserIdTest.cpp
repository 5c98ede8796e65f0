// The Aureate key of the current user and the user id kept below it.
#include "unit/engine/scan/ScanRegistryFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvex {
namespace {

using testing::RegistryFixture;
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

constexpr RegRoot CU = RegRoot::CurrentUser;
// Relative to a root, so the same path serves below the current user here and below the local
// machine in the last test.
const std::string Demographics = "Software\\Aureate\\Advertising\\Demographics";

// Gives bytes counting up from 0xA0, so a shifted or shortened copy is noticed. 63 bytes run from
// 0xA0 to 0xDE; the values would wrap past 0xFF only from the 97th byte on.
Bytes Sequence(std::size_t size) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(0xA0 + i);
    return out;
}

// The limit is tested from both sides: 63 bytes are kept whole, while 64 bytes are dropped
// entirely and not cut down to 63.
TEST(UserId, KeptOnlyFromABinaryValueBelow64BytesUnderDemographics) {
    struct Case {
        const char* What;
        std::function<void(fakes::FakeRegistryData&)> Setup;
        // Empty where nothing may be kept; the size must then be 0.
        Bytes Kept;
    } cases[] = {
        {"63 bytes", [](auto& r) { r.SetBinary(CU, Demographics, "user id", Sequence(63)); },
         Sequence(63)},
        {"one byte, value name in capitals",
         [](auto& r) { r.SetBinary(CU, Demographics, "USER ID", {0x42}); },
         {0x42}},
        {"64 bytes", [](auto& r) { r.SetBinary(CU, Demographics, "user id", Sequence(64)); }, {}},
        {"empty binary", [](auto& r) { r.SetBinary(CU, Demographics, "user id", {}); }, {}},
        {"a string", [](auto& r) { r.SetString(CU, Demographics, "user id", "12345"); }, {}},
        {"a number", [](auto& r) { r.SetInteger(CU, Demographics, "user id", 12345); }, {}},
        {"Advertising missing",
         [](auto& r) {
             // The value lies directly below Aureate, so that key exists and is still reported,
             // but the path to Demographics breaks off at Advertising.
             r.SetBinary(CU, "Software\\Aureate\\Demographics", "user id", Sequence(8));
         },
         {}},
        {"Demographics missing",
         [](auto& r) { r.SetBinary(CU, "Software\\Aureate\\Advertising", "user id", Sequence(8)); },
         {}},
        {"another value name",
         [](auto& r) { r.SetBinary(CU, Demographics, "userid", Sequence(8)); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RegistryFixture f;
        c.Setup(f.reg);
        f.Run();
        // The hit and the finding are the same in every row: the Aureate key is reported whether
        // or not a usable id lies below it.
        EXPECT_EQ(f.Hits(), Lines{"Aureate:HKCU\\Software\\Aureate"});
        EXPECT_EQ(f.Findings(), Lines{"Aureate|HKEY_CURRENT_USER|Software\\Aureate|"});
        // The std::equal below reads as many bytes as Kept holds, without a bound of its own for
        // the state's array, so a wrong size has to stop the test first.
        ASSERT_EQ(f.state.UserIdSize, static_cast<int>(c.Kept.size()));
        EXPECT_TRUE(std::equal(c.Kept.begin(), c.Kept.end(), f.state.UserIdData.begin()));
    }
}

TEST(UserId, NeedsTheUsersAureateKeyAndIsClearedOtherwise) {
    RegistryFixture f;
    // The same path and value, but under the machine's root: that gives a machine finding and
    // still no user id.
    f.reg.SetBinary(RegRoot::LocalMachine, Demographics, "user id", Sequence(8));
    // A size left standing would make the summary print bytes that this scan never read, so the
    // stage has to reset it to 0 even when the user's key is absent.
    f.state.UserIdSize = 5; // left by anything before the stage
    f.Run();
    EXPECT_EQ(f.state.UserIdSize, 0);
    EXPECT_EQ(f.Findings(), Lines{"Aureate|HKEY_LOCAL_MACHINE|software\\Aureate|"});
}

} // namespace
} // namespace quorvex
