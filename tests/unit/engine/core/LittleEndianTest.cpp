/*
 * Checks reading and writing of 16-bit and 32-bit numbers stored low byte first, at offsets that
 * need not be aligned.
 */
#include "engine/core/LittleEndian.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {
namespace {

// Bytes above 0x7F in a char buffer must not spread their sign.
TEST(LittleEndian, ReadsTheSameFromCharsAndBytes) {
    const std::string chars("\x01\x80\xFF\x7F\xFE\xFF", 6);
    const std::vector<std::uint8_t> bytes(chars.begin(), chars.end());
    EXPECT_EQ(ReadLe16(std::string_view(chars), 0), 0x8001);
    // FF 7F gives 0x7FFF; a sign-extended FF would fill the high byte and give 0xFFFF.
    EXPECT_EQ(ReadLe16(bytes, 2), 0x7FFF);
    EXPECT_EQ(ReadLe32(std::string_view(chars), 0), 0x7FFF8001u);
    EXPECT_EQ(ReadLe32(bytes, 2), 0xFFFE7FFFu);
    EXPECT_EQ(ReadLe32(chars.data(), 2), 0xFFFE7FFFu);
}

TEST(LittleEndian, WritesWhatItReads) {
    std::string appended;
    AppendLe16(appended, 0xBEEF);
    AppendLe32(appended, 0xDEADC0DE);
    EXPECT_EQ(appended, std::string("\xEF\xBE\xDE\xC0\xAD\xDE", 6));
    std::vector<std::uint8_t> image(6, 0);
    // Fills bytes 1 to 4; the zeros at both ends show that nothing beside them is touched.
    WriteLe32(image, 1, 0x80FF0102);
    EXPECT_EQ(image, (std::vector<std::uint8_t>{0, 0x02, 0x01, 0xFF, 0x80, 0}));
    EXPECT_EQ(ReadLe32(image, 1), 0x80FF0102u);
}

} // namespace
} // namespace quorvex
