/*
 * Checks two sets of rules that decide whether a backup may be restored: who could have altered a
 * folder, judged from its owner and access list, and which paths and registry entries a restore
 * may touch. The security tests build a descriptor in memory, turn it into text inside a
 * SecurityReading and compare the exact sentence that comes back, where an empty string means no
 * objection. The path and registry tests feed plain strings to yes-or-no rules. Tables hold most
 * of the cases, and each row's label or input is printed on a mismatch.
 */
#include "engine/removal/BackupTrust.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/removal/RestoreRules.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace quorvex {
namespace {

// The two accounts differ only in their last number, 1001 against 1002, so a rule that compared
// less than the whole identifier would take the other user for the running one.
constexpr std::string_view User = "S-1-5-21-1-2-3-1001";
constexpr std::string_view OtherUser = "S-1-5-21-1-2-3-1002";

// Wraps a descriptor as a successful reading of a directory, so the answer depends on the owner
// and the entries. The descriptor is stored as formatted text, which means that the rule under
// test also has to read that text back.
SecurityReading Folder(SecurityDescriptor descriptor) {
    SecurityReading reading;
    reading.Status = SecurityReading::State::Known;
    reading.Directory = true;
    reading.Descriptor = FormatSecurityDescriptor(descriptor);
    return reading;
}

// Starts from the private folder, replaces its owner and puts the extra entries after those
// already there. An offending entry is therefore last in the list, and a rule that stopped at the
// first harmless entry would miss it. An empty extra list tests the owner alone.
SecurityDescriptor With(std::string owner, std::vector<AccessEntry> extra) {
    SecurityDescriptor descriptor = PrivateFolderDescriptor();
    descriptor.OwnerSid = std::move(owner);
    descriptor.Dacl.insert(descriptor.Dacl.end(), extra.begin(), extra.end());
    return descriptor;
}

// With the default flags of 0 the entry applies to the folder itself; rows about inheritance pass
// their own flags.
AccessEntry Allow(std::string_view sid, std::uint32_t mask, std::uint8_t flags = 0) {
    return {AceAccessAllowed, flags, mask, std::string(sid)};
}

// WayProblem is the milder rule, for a folder that lies on the way to another. Adding new files or
// folders (0x2 | 0x4) is accepted here, while deleting contents (0x40), deleting or renaming the
// folder (0x10000) and changing its permissions or owner are refused. The Everyone row shows the
// sum: 0x1301ff contains 0x2 and 0x4, which would pass, but also 0x40 and 0x10000, which do not.
// In the drive root row 0x1301bf contains 0x10000 too, yet passes because the entry is
// inherit-only.
TEST(BackupTrust, FoldersOnAWayThatOthersCanRedirect) {
    const std::string admins(SidAdministrators);
    const std::string installer(SidTrustedInstaller);
    struct Case {
        const char* What;
        SecurityDescriptor Descriptor;
        std::string Problem;
    } cases[] = {
        {"the private one", PrivateFolderDescriptor(), ""},
        // Windows' own drive root: users may make folders there, and modify
        // only what they make (an entry for what it holds alone).
        {"a drive root as Windows sets it",
         With(std::string(SidSystem),
              {Allow("S-1-5-11", 0x4),
               Allow("S-1-5-11", 0x1301bf, AceInheritOnly | AceObjectInherit | AceContainerInherit),
               Allow(SidUsers, 0x1200a9)}),
         ""},
        {"system32, owned by TrustedInstaller", With(installer, {Allow(installer, FullControl)}),
         ""},
        {"Users may add files and folders", With(admins, {Allow(SidUsers, 0x2 | 0x4)}), ""},
        {"Everyone may modify (Wine, mode 777)", With(admins, {Allow(SidEveryone, 0x1301ff)}),
         "lets Everyone (S-1-1-0) change it"},
        {"Users may delete what it holds", With(admins, {Allow(SidUsers, 0x40)}),
         "lets Users (S-1-5-32-545) change it"},
        {"another user may rename it", With(admins, {Allow(OtherUser, 0x10000)}),
         "lets S-1-5-21-1-2-3-1002 change it"},
        {"another user may change its permissions", With(admins, {Allow(OtherUser, 0x40000)}),
         "lets S-1-5-21-1-2-3-1002 change it"},
        {"another user may take it over", With(admins, {Allow(OtherUser, 0x80000)}),
         "lets S-1-5-21-1-2-3-1002 change it"},
        {"Users may do anything (generic)", With(admins, {Allow(SidUsers, 0x10000000)}),
         "lets Users (S-1-5-32-545) change it"},
        {"owned by another user", With(std::string(OtherUser), {}),
         "belongs to S-1-5-21-1-2-3-1002, not to the Administrators"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row, named
    // by its label.
    for (const Case& c : cases)
        EXPECT_EQ(WayProblem(Folder(c.Descriptor), User), c.Problem) << c.What;
    // The descriptor is the private one that passed above, so only the link flag can cause this
    // refusal.
    SecurityReading link = Folder(PrivateFolderDescriptor());
    link.ReparsePoint = true;
    EXPECT_EQ(WayProblem(link, User), "is a link to another place");
}

// TrustProblem is the stricter rule. Rights that WayProblem lets pass are refused here: 0x2 or 0x4
// alone is enough, and so is an inherit-only entry for Users, since it will apply to what is made
// inside. The inherit-only entry for the creator stays acceptable, as does an entry that denies
// rather than allows. An empty owner must give a sentence of its own instead of passing as
// harmless.
TEST(BackupTrust, OwnersAndEntriesThatLetOthersChangeAFolder) {
    const std::string admins(SidAdministrators);
    struct Case {
        const char* What;
        SecurityDescriptor Descriptor;
        std::string Problem;
    } cases[] = {
        {"the private one", PrivateFolderDescriptor(), ""},
        {"owned by SYSTEM", With(std::string(SidSystem), {}), ""},
        {"owned by the running user", With(std::string(User), {}), ""},
        {"everyone may read", With(admins, {Allow(SidEveryone, 0x1200a9)}), ""},
        {"the running user may do anything", With(admins, {Allow(User, FullControl)}), ""},
        {"whoever creates an entry owns it",
         With(admins, {Allow(SidCreatorOwner, 0x10000000, AceInheritOnly | AceObjectInherit)}), ""},
        {"others are denied writing",
         With(admins, {{AceAccessDenied, 0, 0x2, std::string(SidUsers)}}), ""},
        {"owned by Users", With(std::string(SidUsers), {}),
         "belongs to Users (S-1-5-32-545), not to the Administrators"},
        {"owned by another user", With(std::string(OtherUser), {}),
         "belongs to S-1-5-21-1-2-3-1002, not to the Administrators"},
        {"owned by no one", With("", {}),
         "belongs to an entry of an unknown kind, not to the "
         "Administrators"},
        {"Everyone may modify (Wine, mode 777)", With(admins, {Allow(SidEveryone, 0x1301ff)}),
         "lets Everyone (S-1-1-0) change it"},
        {"Users may add files", With(admins, {Allow(SidUsers, 0x2)}),
         "lets Users (S-1-5-32-545) change it"},
        {"Users may add folders (append)", With(admins, {Allow(SidUsers, 0x4)}),
         "lets Users (S-1-5-32-545) change it"},
        {"Users may delete what it holds", With(admins, {Allow(SidUsers, 0x40)}),
         "lets Users (S-1-5-32-545) change it"},
        {"Authenticated Users may delete it", With(admins, {Allow("S-1-5-11", 0x10000)}),
         "lets Authenticated Users (S-1-5-11) change it"},
        {"another user may change its permissions", With(admins, {Allow(OtherUser, 0x40000)}),
         "lets S-1-5-21-1-2-3-1002 change it"},
        {"another user may take it over", With(admins, {Allow(OtherUser, 0x80000)}),
         "lets S-1-5-21-1-2-3-1002 change it"},
        {"Users may do anything (generic)", With(admins, {Allow(SidUsers, 0x10000000)}),
         "lets Users (S-1-5-32-545) change it"},
        {"Users may write (generic)", With(admins, {Allow(SidUsers, 0x40000000)}),
         "lets Users (S-1-5-32-545) change it"},
        {"Users may write what is made inside",
         With(admins, {Allow(SidUsers, 0x2, AceInheritOnly | AceObjectInherit | AceInherited)}),
         "lets Users (S-1-5-32-545) change it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrustProblem(Folder(c.Descriptor), User), c.Problem) << c.What;

    // On Windows an absent access list grants everyone full access, whereas a list that is present
    // but empty grants nobody anything. The flag has to be cleared for the first meaning; clearing
    // the entries alone would describe the second.
    SecurityDescriptor noList = PrivateFolderDescriptor();
    noList.DaclPresent = false;
    noList.Dacl.clear();
    EXPECT_EQ(TrustProblem(Folder(noList), User), "has no access list, so everyone may change it");
    SecurityReading link = Folder(PrivateFolderDescriptor());
    link.ReparsePoint = true;
    EXPECT_EQ(TrustProblem(link, User), "is a link to another place");
    // Cutting the text to ten characters leaves a descriptor that cannot be parsed. It must be
    // refused, not treated as one without offending entries.
    SecurityReading damaged = Folder(PrivateFolderDescriptor());
    damaged.Descriptor.resize(10);
    EXPECT_EQ(TrustProblem(damaged, User), "has permissions that cannot be read");
    // Without a running user (offline) only SYSTEM and the Administrators own it.
    EXPECT_EQ(TrustProblem(Folder(With(std::string(User), {})), ""),
              "belongs to S-1-5-21-1-2-3-1001, not to the Administrators");
}

// A backup folder that cannot be held says why, with the system's code
// where the reason alone says nothing.
TEST(BackupTrust, AFolderThatCannotBeOpenedSaysWhy) {
    // The wording depends on how much the reason tells. Other says nothing by itself, so the code
    // is added: 32 stands bare, while an errno value also gets its system text, taken from
    // strerror because that differs between platforms. AccessDenied is clear enough, so its code 5
    // is left out. In the last row the failure is Done and the filled Link alone gives the cause.
    const struct {
        ChangeResult Failure;
        std::string Link;
        std::string Says;
    } cases[] = {
        {ChangeResult::Failed(SurvivalReason::Other, SystemError::Win32(32)), "",
         "the folder cannot be opened (not removed: error 32)"},
        {ChangeResult::Failed(SurvivalReason::Other, SystemError::Errno(EIO)), "",
         "the folder cannot be opened (not removed: error " + std::to_string(EIO) + " (" +
             std::strerror(EIO) + "))"},
        {ChangeResult::Failed(SurvivalReason::AccessDenied, SystemError::Win32(5)), "",
         "the folder cannot be opened (access denied)"},
        {ChangeResult::Done(), "C:\\Backup", "the folder C:\\Backup is a link to another place"},
    };
    for (const auto& c : cases) {
        HeldFolderResult notHeld;
        notHeld.Failure = c.Failure;
        notHeld.Link = c.Link;
        const std::string refusal = RestoreRefusal("C:\\Backup", notHeld);
        // Only the first line of the message is compared. If there is no line break, find returns
        // npos and substr yields the whole text.
        EXPECT_EQ(refusal.substr(0, refusal.find("\r\n")),
                  "The backup C:\\Backup is not restored: " + c.Says + ". Nothing was changed.");
    }
}

// A stored path must be relative and use backslashes, with no empty, "." or ".." part, no colon
// and no device name. Dots within a name are harmless, so "a..b" passes while ".." as a whole part
// does not.
TEST(RestoreRules, StoredPathsStayInsideTheBackup) {
    for (std::string_view good : {"items\\1\\tsad.dll", "items\\12\\Cydoor", "x", "items\\1\\a..b"})
        EXPECT_TRUE(IsPathInsideBackup(good)) << good;
    for (std::string_view bad :
         {"", "..\\..\\WINDOWS\\explorer.exe", "items\\..\\..\\x", "items\\.\\x", ".",
          "\\WINDOWS\\x", "C:\\WINDOWS\\x", "C:x", "items\\1\\x:stream", "items/../x", "items\\\\x",
          "items\\1\\", "\\\\server\\share\\x", "items\\1\\NUL", "items\\CON\\x",
          "items\\1\\lpt1.txt"})
        EXPECT_FALSE(IsPathInsideBackup(bad)) << bad;
}

// The opposite demand to stored paths: a drive letter, a colon and a backslash must come first,
// and a name must follow, so "C:\" alone is refused. "C:x" fails because Windows resolves it
// against the current folder of that drive.
TEST(RestoreRules, OriginsAreFullLocalPaths) {
    for (std::string_view good :
         {"C:\\WINDOWS\\SYSTEM\\tsad.dll", "d:\\x", "C:\\Program Files\\A B"})
        EXPECT_TRUE(IsFullLocalPath(good)) << good;
    for (std::string_view bad :
         {"", "C:", "C:\\", "C:x", "WINDOWS\\x", "\\WINDOWS\\x", "\\\\server\\share\\x",
          "\\\\?\\C:\\x", "\\\\.\\PhysicalDrive0", "C:\\WINDOWS\\..\\x", "C:\\.\\x",
          "C:\\WINDOWS\\x:stream", "C:/WINDOWS/x", "1:\\x", "C:\\a\\\\b"})
        EXPECT_FALSE(IsFullLocalPath(bad)) << bad;
}

// In an ordinary path these name devices, whatever follows the name.
TEST(RestoreRules, DeviceNamesAreNoPlaceToPutAFile) {
    // The part before the first dot decides, without regard to case or trailing spaces:
    // "COM1.tar.gz" is judged as COM1 and "aux .x" as aux.
    for (std::string_view device :
         {"CON", "con", "PRN", "AUX", "NUL", "COM1", "com9", "LPT1", "LPT9", "CON.dll", "nul.txt",
          "COM1.tar.gz", "CON ", "aux .x", "Lpt3"})
        EXPECT_FALSE(IsFullLocalPath("C:\\users\\Public\\" + std::string(device))) << device;
    // Near misses that must stay usable. COM and LPT count as devices only with a single digit
    // from 1 to 9, so COM10, COM0 and a bare LPT are ordinary names.
    for (std::string_view file : {"CONSOLE.dll", "COM10", "COM0", "LPT", "NULL", "xCON", "COM.dll",
                                  "CON_x", "con-1.txt", "AUXILIARY"})
        EXPECT_TRUE(IsFullLocalPath("C:\\users\\Public\\" + std::string(file))) << file;
    // A device name is refused as a folder in the middle of a path too, not only as the last part.
    EXPECT_FALSE(IsFullLocalPath("C:\\CON\\x.dll"));
}

// IsPlainFolderName judges the parts and accepts relative names, even "C:relative\x". Parts ending
// in a dot or a space are refused because Windows normally drops those characters, so the name
// checked and the folder opened could differ.
TEST(RestoreRules, ABackupFolderIsNamedByPlainParts) {
    for (std::string_view good :
         {"C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19.30.05", "2026-12-13 19.30.05",
          "Backup\\2026-12-13 19.30.05 (2)", "C:relative\\x", "D:\\Kept\\a..b"})
        EXPECT_TRUE(IsPlainFolderName(good)) << good;
    for (std::string_view bad :
         {"", "C:\\ProgramData\\Quorvex\\Backup\\../../../users/Public/J/fake",
          "C:\\ProgramData\\Quorvex\\Backup/x", "Backup\\.\\x", "Backup\\..\\x", ".\\x",
          "C:\\Backup\\\\x", "C:\\Backup\\x\\", "\\\\server\\share\\x", "\\\\?\\C:\\x",
          "C:\\Backup\\x.", "C:\\Backup\\x ", "C:\\Backup.\\x", "C:\\NUL\\x", "C:\\x:stream"})
        EXPECT_FALSE(IsPlainFolderName(bad)) << bad;
    // IsFullFolderPath also wants the path to start at a drive root and name something below it,
    // so "x" and "C:x", which are relative, fail here.
    EXPECT_TRUE(IsFullFolderPath("C:\\ProgramData\\Quorvex\\Backup\\x"));
    for (std::string_view bad : {"x", "C:x", "C:\\", "C:\\a\\x.", "\\\\server\\share\\x"})
        EXPECT_FALSE(IsFullFolderPath(bad)) << bad;
}

// Case is ignored beyond ASCII too, as the accented and Cyrillic rows show. The match must end at
// a separator with a name after it: "BackupX\y" begins with the same letters as the root but lies
// outside, and the root itself, with or without a final backslash, is not below itself.
TEST(RestoreRules, InsideAFolderRegardlessOfLetterCase) {
    const std::string root = "C:\\ProgramData\\Quorvex\\Backup";
    EXPECT_TRUE(IsBelowFolder(root + "\\x", root));
    EXPECT_TRUE(IsBelowFolder("c:\\PROGRAMDATA\\quorvex\\backup\\x", root));
    EXPECT_TRUE(IsBelowFolder("C:\\DONNÉES\\x", "C:\\Données"));
    EXPECT_TRUE(IsBelowFolder("C:\\ПРОГРАММЫ\\x", "C:\\программы"));
    EXPECT_FALSE(IsBelowFolder(root, root));
    EXPECT_FALSE(IsBelowFolder(root + "\\", root));
    EXPECT_FALSE(IsBelowFolder(root + "X\\y", root));
    EXPECT_FALSE(IsBelowFolder("C:\\ProgramData\\Quorvex", root));
}

TEST(RestoreRules, OnlyWhatTheManifestListsGoesBack) {
    // One entry of each kind. The file entry also carries a registry path, to show that the kind
    // decides: that path must not open the key to a restore.
    std::vector<BackupEntry> entries = {
        {"key", "exported", "registry.reg", "HKEY_LOCAL_MACHINE\\Software\\Aureate", "", {}},
        {"value", "exported", "registry.reg", "HKEY_CURRENT_USER\\Software\\Run", "Cydoor", {}},
        {"file", "moved", "items\\1\\x.dll", "HKEY_LOCAL_MACHINE\\Software\\Files", "", {}},
    };
    ManifestCoverage coverage(entries);
    struct Case {
        std::string Key, Value;
        // Expected answers of CoversKey, CoversValue and CoversAnyOf, in that order. A key entry
        // covers the key, its subkeys and any value in them. A value entry covers that one value,
        // so for Run with "Cydoor" the answers are false, true, true, and with "Explorer" they are
        // false, false, true. It does not reach into subkeys, and a parent of a covered key is not
        // covered.
        bool Key_, Value_, Any;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\Aureate", "x", true, true, true},
        {"hkey_local_machine\\software\\aureate\\Sub\\Deeper", "", true, true, true},
        {"HKEY_LOCAL_MACHINE\\Software\\AureateX", "", false, false, false},
        {"HKEY_LOCAL_MACHINE\\Software", "", false, false, false},
        {"HKEY_CURRENT_USER\\Software\\Aureate", "", false, false, false},
        {"HKEY_CURRENT_USER\\Software\\Run", "Cydoor", false, true, true},
        {"HKEY_CURRENT_USER\\Software\\Run", "Explorer", false, false, true},
        {"HKEY_CURRENT_USER\\Software\\Run\\Sub", "Cydoor", false, false, false},
        {"HKEY_LOCAL_MACHINE\\Software\\Files", "", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coverage.CoversKey(c.Key), c.Key_) << c.Key;
        EXPECT_EQ(coverage.CoversValue(c.Key, c.Value), c.Value_) << c.Key << " " << c.Value;
        EXPECT_EQ(coverage.CoversAnyOf(c.Key), c.Any) << c.Key;
    }
}

} // namespace
} // namespace quorvex
