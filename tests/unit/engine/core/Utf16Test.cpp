#include "engine/core/Utf16.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(Utf16, TextOfEveryLengthOfSequenceGoesThereAndBack) {
    struct Case {
        std::string Utf8;
        std::u16string Utf16;
    } cases[] = {
        {"", u""},
        {"tsad.dll", u"tsad.dll"},
        {"C:\\u\\\xD0\x94\xD0\xBE\xD0\xBC", u"C:\\u\\\u0414\u043E\u043C"}, // two bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},                     // three bytes
        {"a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z"},                         // four: a pair
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},                             // the last one
        {std::string("\0x", 2), std::u16string(u"\0x", 2)},                // NUL is a character
        {"\xEF\xBF\xBD\xEF\xBB\xBF", u"\uFFFD\uFEFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Utf8;
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8) << c.Utf8;
    }
}

// Each byte that does not start a well-formed sequence stands for one U+FFFD,
// and what follows it is read again: a broken name never swallows the next one.
TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
    const std::u16string R = u"\uFFFD";
    struct Case {
        const char* Why;
        std::string Utf8;
        std::u16string Utf16;
    } cases[] = {
        {"lone continuation byte", "a\x80z", u"a" + R + u"z"},
        {"byte that starts nothing", "\xFF\xFE", R + R},
        {"sequence cut by the end", "a\xE6\x97", u"a" + R + R},
        {"sequence cut by a character", "\xC3z", R + u"z"},
        {"overlong slash", "\xC0\xAF", R + R},
        {"overlong three bytes", "\xE0\x80\xAF", R + R + R},
        {"surrogate cut short", "\xED\xA0", R + R},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", R + R + R + R + R},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Why;
}

// Windows names may hold unpaired surrogates: each is kept in three bytes
// of its own, so the name leads back to its item, and shown escaped.
TEST(Utf16, UnpairedSurrogatesAreKeptAndShownEscaped) {
    struct Case {
        std::u16string Utf16;
        std::string Utf8;
        std::string Shown;
    } cases[] = {
        {u"a\xD800", "a\xED\xA0\x80", "a\\uD800"},
        {u"\xDC00z", "\xED\xB0\x80z", "\\uDC00z"},
        {u"\xD800\xD800\xDC00", "\xED\xA0\x80\xF0\x90\x80\x80", "\\uD800\xF0\x90\x80\x80"},
        {u"\xDE00\xD83D", "\xED\xB8\x80\xED\xA0\xBD", "\\uDE00\\uD83D"},
        {u"\xDBFF.dll", "\xED\xAF\xBF.dll", "\\uDBFF.dll"},
        {u"\u65E5\uD7FF", "\xE6\x97\xA5\xED\x9F\xBF", "\xE6\x97\xA5\xED\x9F\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.Utf16), c.Utf8) << c.Shown;
        EXPECT_EQ(Utf8ToUtf16(c.Utf8), c.Utf16) << c.Shown;
        EXPECT_EQ(ShownText(c.Utf8), c.Shown);
    }
}

TEST(Utf16, EachUnitIsUnpairedOnlyWithoutItsPartner) {
    struct Case {
        std::u16string Text;
        std::string Unpaired; // one mark a unit: 'u' unpaired, '.' not
    } cases[] = {
        {u"a\xD800", ".u"},      {u"\xDC00z", "u."},      {u"\xD800\xD800\xDC00", "u.."},
        {u"\xDE00\xD83D", "uu"}, {u"\xD83D\xDE00", ".."}, {u"\uD7FF\uE000\xDBFF", "..u"},
    };
    for (const Case& c : cases) {
        std::string marks;
        for (std::size_t i = 0; i < c.Text.size(); ++i)
            marks += IsUnpairedSurrogate(c.Text, i) ? 'u' : '.';
        EXPECT_EQ(marks, c.Unpaired) << c.Unpaired;
    }
}

TEST(Utf16, BytesAreLittleEndianAndAnOddLastByteIsDropped) {
    const std::u16string text = u"A\u0414\xD83D\xDE00";
    const std::string bytes("A\0\x14\x04\x3D\xD8\x00\xDE", 8);
    EXPECT_EQ(Utf16ToBytes(text), bytes);
    EXPECT_EQ(BytesToUtf16(bytes), text);
    EXPECT_EQ(BytesToUtf16(bytes + "\x41"), text);
    EXPECT_EQ(BytesToUtf16(""), u"");
}

} // namespace
} // namespace quorvex
