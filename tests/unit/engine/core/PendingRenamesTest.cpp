// Taking one file's deletion out of the list Windows carries out at its next
// start, without losing or changing any other entry.
#include "engine/core/PendingRenames.h"
#include "engine/core/Utf16.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace quorvex {
namespace {

constexpr const char* Tsad = "\\??\\C:\\Shared\\tsad.dll";

// The value's bytes: each string with its terminator, then the empty string
// that ends the list where the writer adds one (MoveFileEx does).
std::string List(std::initializer_list<const char*> strings, bool ended = true) {
    std::u16string units;
    for (const char* text : strings)
        units += Utf8ToUtf16(text) + u'\0';
    if (ended)
        units += u'\0';
    return Utf16ToBytes(units);
}

TEST(PendingRenames, OnlyTheDeletionsOfTheFileGo) {
    struct Case {
        const char* Why;
        std::string Before;
        std::string After;
    } cases[] = {
        {"its own deletion only", List({Tsad, ""}), ""},
        {"written without the list's end", List({Tsad, ""}, false), ""},
        {"letter case aside, every time it is listed",
         List({"\\??\\c:\\SHARED\\TSAD.DLL", "", "\\??\\C:\\a.dll", "", Tsad, ""}),
         List({"\\??\\C:\\a.dll", ""})},
        {"a rename of it stays", List({Tsad, "!\\??\\C:\\Shared\\new.dll", "\\??\\C:\\b.dll", ""}),
         List({Tsad, "!\\??\\C:\\Shared\\new.dll", "\\??\\C:\\b.dll", ""})},
        {"a rename onto it stays", List({"\\??\\C:\\b.dll", Tsad, "\\??\\C:\\c.dll", ""}),
         List({"\\??\\C:\\b.dll", Tsad, "\\??\\C:\\c.dll", ""})},
        {"another file's deletion stays", List({"\\??\\C:\\Shared\\tsad.dl", ""}),
         List({"\\??\\C:\\Shared\\tsad.dl", ""})},
        {"a list deleting none of it stays byte for byte, its end missing",
         List({"\\??\\C:\\b.dll", ""}, false), List({"\\??\\C:\\b.dll", ""}, false)},
        {"an empty value", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutDeletionOf(c.Before, Tsad), c.After) << c.Why;
}

TEST(PendingRenames, BytesThatAreNoListAreLeftAlone) {
    const std::string odd = List({Tsad, ""}) + "x";
    const std::string unterminated = List({Tsad, ""}) + std::string("x\0", 2);
    const std::string unpaired = List({Tsad, "", "\\??\\C:\\b.dll"}, false);
    for (const std::string& bytes : {odd, unterminated, unpaired})
        EXPECT_EQ(WithoutDeletionOf(bytes, Tsad), std::nullopt);
}

} // namespace
} // namespace quorvex
