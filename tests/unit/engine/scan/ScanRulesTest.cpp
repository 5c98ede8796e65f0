// A catalogue made ready for the scan: lookups by name past the thirty-two
// known files of old, the first rule of a name winning, and the group kinds
// standing once in the registry stage's order.
#include "engine/scan/ScanRules.h"
#include "engine/rules/Catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvex {
namespace {

// Puts a header with the two families a and b in front of the rules, so a test lists only the
// rules it is about. EXPECT is used because gtest's ASSERT macros need a function that returns
// void. The std::move matters too: returning a member would otherwise copy it.
Catalogue Read(const std::string& rules) {
    CatalogueReading reading = ReadCatalogue(
        "catalogue name=T version=1\nfamily a name=A\nfamily b name=B\n" + rules, "t.rules");
    EXPECT_EQ(reading.Errors, std::vector<std::string>{});
    return std::move(reading.Read);
}

TEST(ScanRules, KnownFilesPastThirtyTwoAreFoundByEitherNameInCatalogueOrder) {
    std::string rules;
    // The files f0 to f39 take the rows 0 to 39, so the rule added after the loop, which repeats
    // the name of f35 in another case, is row 40.
    for (int i = 0; i < 40; ++i)
        rules += "file f" + std::to_string(i) + " family=a name=F" + std::to_string(i) +
                 ".dll label=x\n";
    rules += "file again family=b name=f35.DLL label=y\n";
    const Catalogue catalogue = Read(rules);
    const ScanRules ready(catalogue);
    // The long name matches the rows 35 and 40, the short name row 2. The result {2, 35, 40} is in
    // row order and not in the order in which the names were tried.
    FindData entry{"f35.dll", "F2.DLL", 0};
    EXPECT_EQ(ready.MatchKnownFiles(entry), (KnownFileRows{2, 35, 40}));
    // The row numbers index KnownFiles(), and row 40 leads to family b although row 35 has the
    // same file name under family a.
    EXPECT_EQ(ready.FamilyName(*ready.KnownFiles()[40]), "B");
    // Both names lead to row 7, which must be listed once and not twice.
    FindData both{"F7.DLL", "f7.dll", 0};
    EXPECT_EQ(ready.MatchKnownFiles(both), KnownFileRows{7});
    // F40 is one past the last generated name, and the entry has no short name.
    FindData none{"F40.dll", "", 0};
    EXPECT_EQ(ready.MatchKnownFiles(none), KnownFileRows{});
}

// So many names that every length and first letter is taken: only the
// hash tells them apart, and it must not tell letter cases apart.
TEST(ScanRules, EveryNameOfALargeCatalogueIsFoundInAnyLetterCase) {
    std::string rules;
    // The file rules come first and in counting order, so file i is row i, which the lookups below
    // rely on.
    for (int i = 0; i < 10000; ++i)
        rules += "file f" + std::to_string(i) + " family=a name=Gen" + std::to_string(i) +
                 ".Dll label=x\n";
    for (int i = 0; i < 1000; ++i)
        rules += "cache-folder c" + std::to_string(i) + " family=b name=GenCache" +
                 std::to_string(i) + " label=y\n";
    const Catalogue catalogue = Read(rules);
    const ScanRules ready(catalogue);
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        FindData byLong{"gEN" + n + ".dLL", "", 0};
        ASSERT_EQ(ready.MatchKnownFiles(byLong), KnownFileRows{static_cast<std::uint32_t>(i)}) << n;
        // The long name matches no rule, so the row can only come from the short name.
        FindData byShort{"long name " + n, "GEN" + n + ".DLL", 0};
        ASSERT_EQ(ready.MatchKnownFiles(byShort), KnownFileRows{static_cast<std::uint32_t>(i)})
            << n;
        // Only the last letter differs, so length and first letter agree with a known name and the
        // lookup still has to reject it.
        FindData other{"Gen" + n + ".dlx", "", 0};
        ASSERT_EQ(ready.MatchKnownFiles(other), KnownFileRows{}) << n;
    }
    for (int i = 0; i < 1000; ++i) {
        const std::string n = std::to_string(i);
        const Rule* rule = ready.CacheFolderNamed("gencache" + n);
        ASSERT_NE(rule, nullptr) << n;
        EXPECT_EQ(rule->Id, "c" + n);
        // One changed letter in the middle, at the same length, has to give null and not a
        // neighbouring rule.
        EXPECT_EQ(ready.CacheFolderNamed("GenCachf" + n), nullptr) << n;
    }
}

TEST(ScanRules, TheFirstRuleOfANameWinsLetterCaseAside) {
    // In both pairs the second rule has another family and only a different letter case, so the id
    // returned shows which of the two was kept.
    const Catalogue catalogue = Read("process p1 family=a name=made.exe\n"
                                     "process p2 family=b name=MADE.EXE\n"
                                     "cache-folder c1 family=b name=MadeCache label=x\n"
                                     "cache-folder c2 family=a name=MADECACHE label=y\n");
    const ScanRules ready(catalogue);
    // The next line dereferences the pointer, so a null has to end the test here.
    ASSERT_NE(ready.ProcessNamed("Made.Exe"), nullptr);
    EXPECT_EQ(ready.ProcessNamed("Made.Exe")->Id, "p1");
    // The whole name counts; beginning with a known name is not enough.
    EXPECT_EQ(ready.ProcessNamed("made.exe.old"), nullptr);
    ASSERT_NE(ready.CacheFolderNamed("madecache"), nullptr);
    EXPECT_EQ(ready.CacheFolderNamed("madecache")->Id, "c1");
}

TEST(ScanRules, TheClassSweepAndTheCountersRunOnceWhereTheirFirstRuleStands) {
    // Key rules stand in the order one by one, while a class-module or shared-dll rule stands for
    // its whole group. m2 and d2 therefore do not appear after k2, though the group lists still
    // hold two rules each.
    const Catalogue catalogue = Read("key k1 family=a root=HKLM path=Software\\A steps=1\n"
                                     "class-module m1 family=a name=A.DLL says=a.dll\n"
                                     "shared-dll d1 family=a name=a.dll\n"
                                     "key k2 family=a root=HKLM path=Software\\B steps=1\n"
                                     "class-module m2 family=b name=B.DLL says=b.dll\n"
                                     "shared-dll d2 family=b name=b.dll\n");
    const ScanRules ready(catalogue);
    std::vector<std::string> order;
    for (const Rule* rule : ready.RegistryOrder())
        order.push_back(rule->Id);
    EXPECT_EQ(order, (std::vector<std::string>{"k1", "m1", "d1", "k2"}));
    EXPECT_EQ(ready.ClassModules().size(), 2u);
    EXPECT_EQ(ready.SharedDlls().size(), 2u);
}

} // namespace
} // namespace quorvex
