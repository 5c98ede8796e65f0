// Key names with an unpaired surrogate, as Windows allows them and hivex
// cannot convert: read from the key's cell, found whatever the case of
// their letters, deleted, and written back under exactly their name with
// the hash Windows looks them up by.
#include "platform/offline/Hive.h"

#include "engine/core/Utf16.h"
#include "offline/support/ExactKeyName.h"
#include "offline/support/HiveFiller.h"
#include "offline/support/HiveImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvex::offline {
namespace {

using fixtures::FileBytes;
using fixtures::KeyNameBytes;
using fixtures::NameBytesAt;

// "{0B1E-A0", U+D800 alone, "}"; its stand-in has U+E000 in its place.
const std::string Exact = "{0B1E-A0\xED\xA0\x80}";
const std::string StandIn = "{0B1E-A0\xEE\x80\x80}";
const std::vector<std::string> Clsid{"Classes", "CLSID"};

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                      static_cast<unsigned char>(bytes[at + 3]) << 24);
}

std::vector<std::string> Plus(std::vector<std::string> parts, const std::string& part) {
    parts.push_back(part);
    return parts;
}

struct ExactKeyNames : ::testing::Test {
    fixtures::TempFolder folder;
    std::string path = folder.Path() + "/SOFTWARE";

    void SetUp() override {
        ASSERT_TRUE(fixtures::WriteEmptyHive(path));
        {
            fixtures::HiveFiller filler(path);
            ASSERT_TRUE(filler.SetString("Classes\\CLSID\\" + StandIn + "\\InprocServer32", "",
                                         "C:\\x\\adimage.dll"));
            ASSERT_NE(filler.Key("Classes\\CLSID\\{0B1E-A1}"), 0u);
            ASSERT_TRUE(filler.Commit());
        }
        ASSERT_TRUE(fixtures::PutExactKeyName(path, StandIn, Exact));
    }
};

// What KeyNameCells relies on, measured: a node handle is the file offset
// of the key's cell (the header keeps the root's offset from the first bin,
// at 0x1000), and the cell holds the name at +0x50, its length at +0x4C.
TEST_F(ExactKeyNames, ANodeHandleIsTheFileOffsetOfTheKeyCell) {
    std::unique_ptr<Hive> hive = Hive::Open(path);
    ASSERT_TRUE(hive);
    const std::string file = FileBytes(path);
    EXPECT_EQ(hive->Root(), 0x1000 + Le32(file, 0x24));
    EXPECT_EQ(NameBytesAt(file, hive->Root()), "ROOT");
    const hive_node_h key = hive->Find(hive->Root(), Plus(Clsid, Exact));
    ASSERT_NE(key, 0u);
    EXPECT_EQ(NameBytesAt(file, key), KeyNameBytes(Exact));
}

TEST_F(ExactKeyNames, AKeyIsReadAndFoundUnderItsExactName) {
    std::unique_ptr<Hive> hive = Hive::Open(path);
    ASSERT_TRUE(hive);
    const hive_node_h clsid = hive->Find(hive->Root(), Clsid);
    std::vector<std::string> names = hive->ChildNames(clsid);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{Exact, "{0B1E-A1}"}));
    // Case does not matter for the letters; the unit itself must match.
    EXPECT_EQ(hive->Child(clsid, "{0b1e-a0\xED\xA0\x80}"), hive->Child(clsid, Exact));
    EXPECT_NE(hive->Find(hive->Root(), Plus(Plus(Clsid, Exact), "InprocServer32")), 0u);
    EXPECT_EQ(hive->Child(clsid, "{0B1E-A0\xEF\xBF\xBD}"), 0u); // U+FFFD
    EXPECT_EQ(hive->Child(clsid, StandIn), 0u);
}

TEST_F(ExactKeyNames, AKeyIsDeletedWithAllBelowIt) {
    {
        std::unique_ptr<Hive> hive = Hive::Open(path, HiveAccess::ReadWrite);
        ASSERT_TRUE(hive);
        // Read while open for changes too, though hivex holds a stand-in.
        EXPECT_EQ(hive->Text(Plus(Plus(Clsid, Exact), "InprocServer32"), ""), "C:\\x\\adimage.dll");
        ASSERT_TRUE(hive->DeleteKey(hive->Find(hive->Root(), Plus(Clsid, Exact))));
        ASSERT_TRUE(hive->Save());
    }
    std::unique_ptr<Hive> hive = Hive::Open(path);
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->ChildNames(hive->Find(hive->Root(), Clsid)),
              std::vector<std::string>{"{0B1E-A1}"});
}

// A save that changes other keys leaves the exact name as it was.
TEST_F(ExactKeyNames, OtherChangesKeepTheExactName) {
    {
        std::unique_ptr<Hive> hive = Hive::Open(path, HiveAccess::ReadWrite);
        ASSERT_TRUE(hive);
        ASSERT_TRUE(hive->DeleteKey(hive->Find(hive->Root(), Plus(Clsid, "{0B1E-A1}"))));
        ASSERT_TRUE(hive->Save());
    }
    std::unique_ptr<Hive> hive = Hive::Open(path);
    ASSERT_TRUE(hive);
    const hive_node_h key = hive->Find(hive->Root(), Plus(Clsid, Exact));
    ASSERT_NE(key, 0u);
    EXPECT_EQ(NameBytesAt(FileBytes(path), key), KeyNameBytes(Exact));
}

// A name as a key cell holds it: in single bytes where every unit fits in
// one (Latin-1), else in UTF-16LE.
std::string StoredNameBytes(std::string_view name) {
    const std::u16string units = Utf8ToUtf16(name);
    if (std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit > 0xFF; }))
        return KeyNameBytes(name);
    return std::string(units.begin(), units.end());
}

// The hash an "lh" list keeps: over the UTF-16 units, each upper case
// (here for the letters of ASCII and Latin-1, all the names below hold).
std::uint32_t LhHash(std::string_view name) {
    std::uint32_t hash = 0;
    for (char16_t unit : Utf8ToUtf16(name)) {
        const bool lower =
            (unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7);
        hash = hash * 37 + (lower ? unit - 0x20 : unit);
    }
    return hash;
}

// The hash kept for node in its parent's "lh" list.
std::uint32_t ListHash(const std::string& file, hive_node_h parent, hive_node_h node) {
    const std::size_t list = 0x1000 + Le32(file, parent + 0x20);
    EXPECT_EQ(file.substr(list + 4, 2), "lh");
    const std::size_t count = static_cast<unsigned char>(file[list + 6]);
    for (std::size_t i = 0; i < count; ++i)
        if (0x1000 + Le32(file, list + 8 + 8 * i) == node)
            return Le32(file, list + 12 + 8 * i);
    ADD_FAILURE() << "no entry for the key in its parent's list";
    return 0;
}

// Each name is added, saved twice (the second time with another change)
// and read back from the file: its bytes, the hash Windows finds it by, and
// the key found by its name.
TEST_F(ExactKeyNames, AddedKeysKeepExactlyTheirNames) {
    const std::vector<std::string> names{
        "lone high at the end \xED\xA0\x80",
        "\xED\xB0\x80 lone low first",
        "two highs \xED\xA0\x80\xED\xAF\xBF",
        "low then high \xED\xB0\x80\xED\xA0\x80",
        "a pair \xF0\x9F\x98\x80",
        "Jos\xC3\xA9",
    };
    {
        std::unique_ptr<Hive> hive = Hive::Open(path, HiveAccess::ReadWrite);
        ASSERT_TRUE(hive);
        const hive_node_h clsid = hive->Find(hive->Root(), Clsid);
        for (const std::string& name : names) {
            hive_node_h key = 0;
            ASSERT_TRUE(hive->AddKey(clsid, name, key)) << ShownText(name);
            ASSERT_NE(key, 0u) << ShownText(name);
            EXPECT_EQ(hive->ChildNames(key), std::vector<std::string>{});
            EXPECT_EQ(hive->Child(clsid, name), key) << ShownText(name);
            hive_node_h server = 0;
            ASSERT_TRUE(hive->AddKey(key, "InprocServer32", server));
        }
        ASSERT_TRUE(hive->Save());
        ASSERT_TRUE(hive->SetValue(hive->Find(hive->Root(), Plus(Clsid, names[0])), "x",
                                   hive_t_REG_DWORD, {1, 0, 0, 0}));
        ASSERT_TRUE(hive->Save());
    }
    std::unique_ptr<Hive> hive = Hive::Open(path);
    ASSERT_TRUE(hive);
    const std::string file = FileBytes(path);
    const hive_node_h clsid = hive->Find(hive->Root(), Clsid);
    for (const std::string& name : names) {
        const hive_node_h key = hive->Child(clsid, name);
        ASSERT_NE(key, 0u) << ShownText(name);
        EXPECT_EQ(NameBytesAt(file, key), StoredNameBytes(name)) << ShownText(name);
        EXPECT_EQ(ListHash(file, clsid, key), LhHash(name)) << ShownText(name);
        EXPECT_NE(hive->Child(key, "InprocServer32"), 0u) << ShownText(name);
    }
    EXPECT_EQ(hive->Dword(Plus(Clsid, names[0]), "x"), 1u);
}

} // namespace
} // namespace quorvex::offline
