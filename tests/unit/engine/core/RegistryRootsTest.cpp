/*
 * Checks that registry root names turn into RegRoot values and back, in any letter case, with no
 * value for text that is not exactly one of the four known names.
 */
#include "engine/core/RegistryRoots.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(RegistryRoots, FullNamesInAnyLetterCaseAndNoRootForAnythingElse) {
    // The whole text must match: a trailing space, a subkey path or an abbreviation such as HKLM
    // gives nullopt.
    struct Case {
        const char* Name;
        std::optional<RegRoot> Root;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE", RegRoot::LocalMachine},
        {"hkey_local_machine", RegRoot::LocalMachine},
        {"HKEY_CURRENT_USER", RegRoot::CurrentUser},
        {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot},
        {"HKEY_Classes_root", RegRoot::ClassesRoot},
        {"HKEY_USERS", RegRoot::Users},
        {"hkey_users", RegRoot::Users},
        {"HKEY_CURRENT_CONFIG", std::nullopt},
        {"HKLM", std::nullopt},
        {"HKCR", std::nullopt},
        {"HKEY_USERS ", std::nullopt},
        {"HKEY_CLASSES_ROOT\\CLSID", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRootKeyName(c.Name), c.Root) << '"' << c.Name << '"';
}

TEST(RegistryRoots, EveryRootIsWrittenAsTheNameThatReadsBackAsIt) {
    for (RegRoot root :
         {RegRoot::LocalMachine, RegRoot::CurrentUser, RegRoot::ClassesRoot, RegRoot::Users})
        EXPECT_EQ(ParseRootKeyName(RootKeyName(root)), root) << RootKeyName(root);
    // Parsing ignores case, so the round trip can't prove the exact spelling; this does.
    EXPECT_EQ(RootKeyName(RegRoot::ClassesRoot), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(RootKeyAbbreviation(RegRoot::Users), "HKU");
}

} // namespace
} // namespace quorvex
