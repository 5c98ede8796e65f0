#include "scan/ScanRegistry.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(RootKeyFromName, NamesInAnyLetterCaseAndTheClassesRootForAnythingElse) {
    struct Case {
        const char* Name;
        RegRoot Root;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE", RegRoot::LocalMachine},
        {"hkey_local_machine", RegRoot::LocalMachine},
        {"HKEY_CURRENT_USER", RegRoot::CurrentUser},
        {"HKEY_CLASSES_ROOT", RegRoot::ClassesRoot},
        {"HKEY_Classes_root", RegRoot::ClassesRoot},
        {"HKEY_USERS", RegRoot::Users},
        {"hkey_users", RegRoot::Users},
        {"HKEY_CURRENT_CONFIG", RegRoot::ClassesRoot},
        {"HKLM", RegRoot::ClassesRoot},
        {"HKEY_USERS ", RegRoot::ClassesRoot},
        {"", RegRoot::ClassesRoot},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RootKeyFromName(c.Name), c.Root) << '"' << c.Name << '"';
}

} // namespace
} // namespace quorvex
