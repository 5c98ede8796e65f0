// Names compared as NTFS compares them: each UTF-16 code unit by the simple
// upper-case mapping, bytes that are no character only with themselves.
#include "engine/core/UnicodeCase.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(UnicodeCase, CodeUnitsMapByTheSimpleUpperCaseMapping) {
    struct Case {
        char16_t Unit, Upper;
    } cases[] = {
        {u'a', u'A'},           {u'Z', u'Z'},
        {u'é', u'É'},           {u'ÿ', u'Ÿ'},
        {u'ı', u'I'},           {u'ſ', u'S'},
        {u'ā', u'Ā'},           {u'Ā', u'Ā'},
        {u'ω', u'Ω'},           {u'ς', u'Σ'},
        {u'я', u'Я'},           {u'ǆ', u'Ǆ'},
        {u'ǅ', u'Ǆ'},           {u'ａ', u'Ａ'},
        {u'ß', u'ß'},           {u'\u1F80', u'\u1F88'},
        {u'\u0250', u'\u2C6F'}, {u'\u2C65', u'\u023A'},
        {u'\u212A', u'\u212A'}, {char16_t{0xD800}, char16_t{0xD800}},
        {u'1', u'1'},           {u'\uFFFF', u'\uFFFF'},
        {u'ⓐ', u'Ⓐ'},           {u'\uA7C1', u'\uA7C0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpperCodeUnit(c.Unit), c.Upper) << std::hex << int(c.Unit);
}

TEST(UnicodeCase, NamesCompareWithoutRegardToCase) {
    struct Case {
        const char* A;
        const char* B;
        bool Same;
    } cases[] = {
        {"JOSÉ", "josé", true},
        {"Ärger.TXT", "ärger.txt", true},
        {"tſad.dll", "TSAD.DLL", true}, // one byte shorter in upper case
        {"straße", "STRASSE", false},   // no single code unit for "SS"
        {"ΣΊΣΥΦΟΣ", "σίσυφος", true},
        {"josé", "jose", false},
        // Bytes that are no character compare only with themselves.
        {"a\xFF", "A\xFF", true},
        {"a\xFF", "a\xFE", false},
        {"\xC3", "\xC3\xA9", false},
        {"\xC0\xAF", "/", false}, // a longer form than needed is no character
        // An unpaired surrogate kept as its own three bytes stays itself.
        {"\xED\xA0\x80x", "\xED\xA0\x80X", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameTextUnicode(c.A, c.B), c.Same) << c.A << " / " << c.B;
    EXPECT_EQ(UnicodeUpper("tſad.dll"), "TSAD.DLL");
    EXPECT_EQ(UnicodeUpper("a\xFF"
                           "é"),
              "A\xFF"
              "É");
}

} // namespace
} // namespace quorvex
