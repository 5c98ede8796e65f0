// The permissions of the backup's folders under Wine, which makes a folder's
// descriptor from its mode bits: a folder the program makes private reads
// back with no entry for others, one the host opens to everyone (mode 777)
// reads as writable by Everyone and is secured again, a link reads as a
// reparse point. Files are replaced whole.
#include "WineFiles.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/removal/BackupTrust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quorvex {
namespace {

using namespace winetree;

bool AnyoneElseNamed(const SecurityReading& reading, const std::string& user) {
    auto descriptor = ParseSecurityDescriptor(reading.Descriptor);
    if (!descriptor)
        return true;
    for (const AccessEntry& entry : descriptor->Dacl)
        if (entry.Sid != SidSystem && entry.Sid != SidAdministrators && entry.Sid != user)
            return true;
    return false;
}

class BackupSecurityWine : public ::testing::Test {
  protected:
    Win32SystemServices services_;
    const ScratchFolder folder_{"QuorvexBackupSecurity"};
    const std::string private_ = FormatSecurityDescriptor(PrivateFolderDescriptor());
    const std::string user_ = services_.RunningUserSid();
};

TEST_F(BackupSecurityWine, AFolderMadePrivateIsOpenToNoOneElse) {
    ASSERT_TRUE(user_.starts_with("S-1-5-")) << user_;
    const std::string made = folder_ / "Backup";
    ASSERT_TRUE(services_.CreatePrivateFolder(made, private_));
    EXPECT_EQ(services_.CreatePrivateFolder(made, private_).Text(), "not removed: error 183")
        << "it exists already";

    SecurityReading reading = services_.ReadSecurity(made);
    ASSERT_EQ(reading.Status, SecurityReading::State::Known);
    EXPECT_TRUE(reading.Directory);
    EXPECT_FALSE(reading.ReparsePoint);
    EXPECT_EQ(TrustProblem(reading, user_), "");
    EXPECT_FALSE(AnyoneElseNamed(reading, user_));
    EXPECT_EQ(services_.ReadSecurity(folder_ / "missing").Status, SecurityReading::State::Missing);
}

TEST_F(BackupSecurityWine, AFolderOthersMayWriteIsSeenAndSecuredAgain) {
    if (!UnderWine())
        GTEST_SKIP() << "the host's mode bits are Wine's";
    const std::string open = folder_ / "Open";
    ASSERT_TRUE(MakeFolder(open));
    ASSERT_TRUE(StartHostCommand("Z:\\bin\\chmod", "chmod 777 " + Quoted(HostPath(open))));
    ASSERT_TRUE(WaitFor([&] {
        return TrustProblem(services_.ReadSecurity(open), user_) ==
               "lets Everyone (S-1-1-0) change it";
    })) << TrustProblem(services_.ReadSecurity(open), user_);

    ASSERT_TRUE(services_.SetSecurity(open, private_));
    SecurityReading secured = services_.ReadSecurity(open);
    EXPECT_EQ(TrustProblem(secured, user_), "");
    EXPECT_FALSE(AnyoneElseNamed(secured, user_));
}

TEST_F(BackupSecurityWine, ALinkIsAReparsePointAndNothingIsReadThroughIt) {
    ASSERT_TRUE(MakeFolder(folder_ / "Target"));
    ASSERT_TRUE(MakeFolderLink(folder_ / "Link", folder_ / "Target"));
    SecurityReading link = services_.ReadSecurity(folder_ / "Link");
    EXPECT_TRUE(link.ReparsePoint);
    EXPECT_EQ(TrustProblem(link, user_), "is a link to another place");
}

// What a held folder holds is listed and given permissions through handles
// opened inside it: a file and a folder others may write have no bits for
// others after, a folder link is refused and what it leads to keeps its own.
TEST_F(BackupSecurityWine, AnEntryOfAHeldFolderIsPermittedThroughItsHandle) {
    if (!UnderWine())
        GTEST_SKIP() << "the host's mode bits are Wine's";
    ASSERT_TRUE(MakeFolder(folder_ / "Item"));
    ASSERT_TRUE(MakeFolder(folder_ / "Item\\sub"));
    ASSERT_TRUE(MakeFile(folder_ / "Item\\a.dat", FILE_ATTRIBUTE_NORMAL, "ad"));
    ASSERT_TRUE(MakeFolder(folder_ / "Target"));
    ASSERT_TRUE(MakeFolderLink(folder_ / "Item\\link", folder_ / "Target"));
    for (const char* open : {"Item\\sub", "Item\\a.dat", "Target"})
        ASSERT_TRUE(
            StartHostCommand("Z:\\bin\\chmod", "chmod 777 " + Quoted(HostPath(folder_ / open))));
    ASSERT_TRUE(WaitFor([&] {
        return TrustProblem(services_.ReadSecurity(folder_ / "Target"), user_) ==
               "lets Everyone (S-1-1-0) change it";
    }));
    HeldFolderResult held = services_.HoldFolder(folder_ / "Item");
    ASSERT_TRUE(held.Folder);
    auto names = held.Folder->Names();
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a.dat", "link", "sub"}));

    for (const char* name : {"sub", "a.dat"}) {
        EXPECT_TRUE(held.Folder->Permit(name, private_)) << name;
        SecurityReading reading = held.Folder->Look(name);
        EXPECT_FALSE(AnyoneElseNamed(reading, user_)) << name;
    }
    EXPECT_EQ(held.Folder->Permit("link", private_).Reason(), SurvivalReason::LinkNotRemovable);
    EXPECT_EQ(TrustProblem(services_.ReadSecurity(folder_ / "Target"), user_),
              "lets Everyone (S-1-1-0) change it");
}

// A folder that cannot be held keeps the system's code beside the reason:
// a restore's refusal names it.
TEST_F(BackupSecurityWine, AFolderThatCannotBeHeldKeepsTheSystemsCode) {
    ASSERT_TRUE(MakeFile(folder_ / "a.dat", FILE_ATTRIBUTE_NORMAL, "ad"));
    ASSERT_TRUE(MakeFolder(folder_ / "Busy"));
    win32::FileHandle busy(CreateFileW(LongForm(folder_ / "Busy").c_str(), GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(busy);
    const struct {
        const char* Path;
        SurvivalReason Reason;
        DWORD Code;
    } cases[] = {
        {"a.dat", SurvivalReason::Other, ERROR_DIRECTORY},
        {"a.dat\\sub", SurvivalReason::Other, ERROR_DIRECTORY},
        {"Busy", SurvivalReason::InUse, ERROR_SHARING_VIOLATION},
    };
    for (const auto& c : cases) {
        const HeldFolderResult held = services_.HoldFolder(folder_ / c.Path);
        EXPECT_FALSE(held.Folder) << c.Path;
        EXPECT_FALSE(held.Missing) << c.Path;
        EXPECT_EQ(held.Failure.Reason(), c.Reason) << c.Path << ": " << held.Failure.Text();
        EXPECT_EQ(held.Failure.Code(), SystemError::Win32(c.Code))
            << c.Path << ": " << held.Failure.Text();
    }
    const HeldFolderResult missing = services_.HoldFolder(folder_ / "missing\\sub");
    EXPECT_TRUE(missing.Missing);
}

// A new file beside the old one, renamed over it: the old one stays whole
// until the new one is. What a run that was stopped left beside it (another
// user may have put a link there) is neither opened nor removed: each new
// file gets a fresh name.
TEST_F(BackupSecurityWine, AFileIsReplacedWhole) {
    const std::string manifest = folder_ / "manifest.txt";
    ASSERT_TRUE(MakeFile(manifest, FILE_ATTRIBUTE_NORMAL, "old"));
    ASSERT_TRUE(MakeFile(manifest + ".new", FILE_ATTRIBUTE_NORMAL, "left by a run cut short"));

    EXPECT_TRUE(services_.ReplaceWholeFile(manifest, "new lines"));
    EXPECT_EQ(FileContent(manifest), "new lines");
    EXPECT_EQ(FileContent(manifest + ".new"), "left by a run cut short");

    EXPECT_EQ(services_.ReplaceWholeFile(folder_ / "no folder\\manifest.txt", "x").Text(),
              "not removed: error 2");
    EXPECT_FALSE(Exists(folder_ / "no folder"));
}

} // namespace
} // namespace quorvex
