/*
 * Pins down the registry export format as exact text and as bytes on disk. Small builders make
 * values from raw data. FormatRegFile turns a list of keys into text, and ParseRegFile must turn
 * that text back into an equal list or refuse it as a whole. Encoding is a separate step:
 * EncodeRegFile and DecodeRegFile convert between that text and the file's bytes, so the parsing
 * tests work on plain strings. The tests share no state and can run in any order.
 */
#include "engine/removal/RegFile.h"
#include "engine/core/Utf16.h"
#include "unit/engine/removal/RegFilePrinting.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Keys = std::vector<RegFileKey>;
using Bytes = std::vector<std::uint8_t>;

// Includes the blank line after the version, so an export of no keys is exactly this text. The
// refusal cases start with it so that they fail on what follows, not on a missing header.
constexpr const char* Header = "Windows Registry Editor Version 5.00\r\n\r\n";

// Type and length are not checked against each other; cases such as a three-byte dword depend on
// that.
RegValue Raw(std::uint32_t type, Bytes data) {
    return {type, std::move(data)};
}

// Adds no terminator, so a case can leave it out or put nulls inside. Text with embedded nulls
// must come with an explicit length, as a bare literal would stop at the first one: u"a\0b\0\0"
// with length 5 gives ten bytes.
RegValue Utf16Value(std::uint32_t type, std::u16string_view text) {
    std::string bytes = Utf16ToBytes(text);
    return {type, Bytes(bytes.begin(), bytes.end())};
}

// As the registry stores a REG_SZ: with its terminator.
RegValue Sz(std::u16string_view text) {
    // Even empty text yields two zero bytes, which is written as "". That differs from a value
    // with no data at all, which is written as hex(1): with nothing after it.
    return Utf16Value(1, std::u16string(text) + u'\0');
}

// Stored low byte first: 0xBEEF becomes EF BE 00 00, while the file's text shows the digits high
// first, as 0000beef.
RegValue Dword(std::uint32_t n) {
    return Raw(4, {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                   static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)});
}

Bytes Counting(int count) {
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i));
    return bytes;
}

TEST(RegFile, SmallExportIsWrittenAsRegeditWritesIt) {
    const Keys keys = {
        {"HKEY_LOCAL_MACHINE\\Software\\TimeSink", {{"", Sz(u"ad")}, {"Id", Dword(1)}}},
        {"HKEY_LOCAL_MACHINE\\Software\\TimeSink\\Empty", {}},
    };
    EXPECT_EQ(FormatRegFile(keys), std::string(Header) +
                                       "[HKEY_LOCAL_MACHINE\\Software\\TimeSink]\r\n"
                                       "@=\"ad\"\r\n"
                                       "\"Id\"=dword:00000001\r\n"
                                       "\r\n"
                                       "[HKEY_LOCAL_MACHINE\\Software\\TimeSink\\Empty]\r\n"
                                       "\r\n");
    EXPECT_EQ(ParseRegFile(FormatRegFile(keys)), keys);
    EXPECT_EQ(FormatRegFile({}), Header);
    // A header alone is a valid file with no keys: the result is an empty list, not the nullopt
    // that means refusal.
    EXPECT_EQ(ParseRegFile(Header), Keys{});
}

// Each value alone under a key: the line written for it, and the same value
// read back from that line.
TEST(RegFile, EveryKindOfValueGetsItsLineAndReadsBackTheSame) {
    // The Blob case works out the wrapping: "Blob"=hex: takes 11 columns and each byte with its
    // comma 3, so 21 bytes reach column 74 and the 22nd reaches 77, where the line ends. A
    // following line starts with two spaces and holds 25 bytes (2 + 75 = 77), which leaves 3 of
    // the 50 for the last.
    struct Case {
        std::string Name;
        RegValue Value;
        std::string Line;
    } cases[] = {
        {"Path", Sz(u"C:\\Program Files\\\"ad\""), R"("Path"="C:\\Program Files\\\"ad\"")"},
        {"", Sz(u"default"), R"(@="default")"},
        {"Na\"me\\x", Sz(u""), R"("Na\"me\\x"="")"},
        // regedit's escapes for line breaks; a backslash before "r" stays one.
        {"two\r\nlines\\r", Sz(u""), R"("two\r\nlines\\r"="")"},
        {"\u0414\u043E\u043C", Sz(u"\u65E5\u672C"), "\"\u0414\u043E\u043C\"=\"\u65E5\u672C\""},
        {"Count", Dword(0xDEADBEEF), R"("Count"=dword:deadbeef)"},
        {"Short", Raw(4, {1, 2, 3}), R"("Short"=hex(4):01,02,03)"},
        {"Bin", Raw(3, {0x00, 0x7F, 0xFF}), R"("Bin"=hex:00,7f,ff)"},
        // regedit ends a hex line after the byte that passes column 76.
        {"Blob", Raw(3, Counting(50)),
         "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
         "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,\\\r\n"
         "  2f,30,31"},
        {"Exp", Utf16Value(2, std::u16string(u"%WINDIR%\0", 9)),
         R"("Exp"=hex(2):25,00,57,00,49,00,4e,00,44,00,49,00,52,00,25,00,00,00)"},
        {"Servers", Utf16Value(7, std::u16string(u"a\0b\0\0", 5)),
         R"("Servers"=hex(7):61,00,00,00,62,00,00,00,00,00)"},
        // Texts that a quoted string would not give back exactly.
        {"NoEnd", Utf16Value(1, u"ab"), R"("NoEnd"=hex(1):61,00,62,00)"},
        {"Nul", Utf16Value(1, std::u16string(u"a\0b\0", 4)),
         R"("Nul"=hex(1):61,00,00,00,62,00,00,00)"},
        {"Empty", Raw(1, {}), R"("Empty"=hex(1):)"},
        {"Odd", Raw(1, {0x61, 0x00, 0x00}), R"("Odd"=hex(1):61,00,00)"},
        {"Lines", Sz(u"a\r\nb"), R"("Lines"=hex(1):61,00,0d,00,0a,00,62,00,00,00)"},
        {"Lone", Utf16Value(1, std::u16string(u"\xD800\0", 2)), R"("Lone"=hex(1):00,d8,00,00)"},
        {"Qword", Raw(0xB, {1, 0, 0, 0, 0, 0, 0, 0}), R"("Qword"=hex(b):01,00,00,00,00,00,00,00)"},
        {"None", Raw(0, {}), R"("None"=hex(0):)"},
    };
    for (const Case& c : cases) {
        const Keys keys = {{"HKEY_CURRENT_USER\\Software\\Cydoor", {{c.Name, c.Value}}}};
        const std::string text = FormatRegFile(keys);
        EXPECT_EQ(text, std::string(Header) + "[HKEY_CURRENT_USER\\Software\\Cydoor]\r\n" + c.Line +
                            "\r\n\r\n");
        EXPECT_EQ(ParseRegFile(text), keys) << c.Line;
    }
}

// Reading is looser than writing: bare line feeds, a comment line, capital hex digits, deeper
// indentation, one-digit bytes (1,2 reads as 01 02) and no blank line at the end are all accepted.
TEST(RegFile, ReadsWhatAHandEditedFileMayHold) {
    const std::string text = "Windows Registry Editor Version 5.00\n"
                             "\n"
                             "; put back by hand\n"
                             "[HKEY_CURRENT_USER\\Software\\Cydoor]\n"
                             "\"Bin\"=hex:0A,ff,\\\n"
                             "      1,2\n"
                             "\"Id\"=dword:0000BEEF\n";
    const Keys keys = {{"HKEY_CURRENT_USER\\Software\\Cydoor",
                        {{"Bin", Raw(3, {0x0A, 0xFF, 0x01, 0x02})}, {"Id", Dword(0xBEEF)}}}};
    EXPECT_EQ(ParseRegFile(text), keys);
}

// One bad line refuses the whole text, even after a good header and key, so no partial list comes
// back. The type 100000001 matters because cut to 32 bits it would become 1 and pass for a string.
TEST(RegFile, TextThatIsNoSuchFileIsRefused) {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Cydoor]\r\n";
    struct Case {
        const char* Why;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"no header", key + "\"a\"=\"b\"\r\n"},
        {"older format", "REGEDIT4\r\n\r\n" + key},
        {"value before any key", std::string(Header) + "\"a\"=\"b\"\r\n" + key},
        {"key deletion", std::string(Header) + "[-HKEY_CURRENT_USER\\Software\\Cydoor]\r\n"},
        {"value deletion", std::string(Header) + key + "\"a\"=-\r\n"},
        {"key without end", std::string(Header) + "[HKEY_CURRENT_USER\\Software\r\n"},
        {"unclosed quote", std::string(Header) + key + "\"a\"=\"b\r\n"},
        {"no equals sign", std::string(Header) + key + "\"a\" \"b\"\r\n"},
        {"bad hex digit", std::string(Header) + key + "\"a\"=hex:0g\r\n"},
        {"bytes not separated", std::string(Header) + key + "\"a\"=hex:0102\r\n"},
        {"bad type", std::string(Header) + key + "\"a\"=hex(z):00\r\n"},
        {"type beyond 32 bits", std::string(Header) + key + "\"a\"=hex(100000001):00\r\n"},
        {"short dword", std::string(Header) + key + "\"a\"=dword:123\r\n"},
        {"unknown data", std::string(Header) + key + "\"a\"=qword:1\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRegFile(c.Text), std::nullopt) << c.Why;
}

TEST(RegFile, FileIsUtf16LittleEndianAfterAByteOrderMark) {
    const std::string text = std::string(Header) + "[HKEY_CURRENT_USER\\\u0414\u043E\u043C]\r\n" +
                             "\"\xF0\x9F\x98\x80\"=\"\u65E5\u672C\"\r\n\r\n";
    const std::string bytes = EncodeRegFile(text);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFEW\0i\0", 6));
    // Two bytes for the mark, then two for each UTF-16 unit. The value's name is one character of
    // four UTF-8 bytes that becomes two units, so counting characters would give too small a size.
    EXPECT_EQ(bytes.size(), 2 + 2 * Utf8ToUtf16(text).size());
    // U+0414, U+043E and U+043C, each with its low byte first.
    EXPECT_NE(bytes.find(std::string("\x14\x04\x3E\x04\x3C\x04", 6)), std::string::npos);
    EXPECT_EQ(DecodeRegFile(bytes), text);
    // Without the mark the bytes are refused, not guessed to be UTF-8. The decoded text above does
    // not contain the mark either.
    EXPECT_EQ(DecodeRegFile(text), std::nullopt) << "no byte-order mark";
    EXPECT_EQ(DecodeRegFile("\xEF\xBB\xBF" + text), std::nullopt) << "UTF-8";
}

} // namespace
} // namespace quorvex
