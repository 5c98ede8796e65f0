// Backups on real NTFS: an image made with mkntfs, mounted with ntfs-3g,
// which shows each entry's Windows security descriptor as the extended
// attribute "system.ntfs_acl" (measured: what is set there reads back byte
// for byte). Skipped where the image cannot be made or mounted.
#include "engine/core/SecurityDescriptor.h"
#include "engine/removal/Backup.h"
#include "engine/removal/BackupTrust.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/NtfsImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <sys/xattr.h>

namespace quorvex::offline::fixtures {
namespace {

std::string Acl(const std::string& path) {
    std::string bytes(4096, '\0');
    const ssize_t size = getxattr(path.c_str(), "system.ntfs_acl", bytes.data(), bytes.size());
    bytes.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return bytes;
}

TEST(NtfsBackup, FoldersArePrivateAndARestoreTrustsNoOtherKind) {
    TempFolder folder;
    NtfsImage ntfs(folder.Path() + "/mnt");
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    const std::string drive = ntfs.Root();
    {
        FixtureInstallation installation{drive, WindowsKind::Windows10};
        ASSERT_TRUE(installation.Software().SetString(
            "WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "TimeSink Ad Client",
            "C:\\TSADBOT.EXE"));
        installation.Commit();
    }

    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    ASSERT_NE(clean.ExitCode, 2) << clean.Err;
    ASSERT_NE(clean.ExitCode, 0) << clean.Out;

    const std::string root = drive + "/ProgramData/Quorvex";
    OfflineRun list = RunQuorvexOffline({"--list-backups", drive});
    const std::string name = list.Out.substr(0, list.Out.find("  "));
    const std::string backup = root + "/Backup/" + name;
    for (const std::string& folder : {root, root + "/Backup", backup}) {
        auto descriptor = ParseSecurityDescriptor(Acl(folder));
        ASSERT_TRUE(descriptor) << folder;
        EXPECT_EQ(*descriptor, PrivateFolderDescriptor()) << folder;
    }

    // The same backup, opened to Everyone: refused, nothing changed.
    SecurityDescriptor open = PrivateFolderDescriptor();
    open.Dacl.push_back({AceAccessAllowed, 0, FullControl, std::string(SidEveryone)});
    const std::string bytes = FormatSecurityDescriptor(open);
    ASSERT_EQ(setxattr(backup.c_str(), "system.ntfs_acl", bytes.data(), bytes.size(), 0), 0);
    OfflineRun refused = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_NE(refused.Err.find("is not restored: the folder lets Everyone (S-1-1-0) change it"),
              std::string::npos)
        << refused.Err;

    const std::string privateBytes = FormatSecurityDescriptor(PrivateFolderDescriptor());
    ASSERT_EQ(
        setxattr(backup.c_str(), "system.ntfs_acl", privateBytes.data(), privateBytes.size(), 0),
        0);
    OfflineRun restored = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(restored.ExitCode, 0) << restored.Err;
    EXPECT_EQ(restored.Out.find("keeps no Windows permissions"), std::string::npos);
}

// Why others may change the entry, by its descriptor; empty when only SYSTEM
// and the Administrators may.
std::string OthersMayChange(const std::string& path) {
    SecurityReading reading;
    reading.Status = SecurityReading::State::Known;
    reading.Directory = std::filesystem::is_directory(path);
    reading.Descriptor = Acl(path);
    return TrustProblem(reading, "");
}

// ntfs-3g gives every new file and folder Everyone full control until its
// descriptor is set: every folder of a backup, the files it writes and the
// copies it keeps have what the backup folder hands down, and nothing stays
// under the name of its own it was made with. A folder moved in is private
// down to its last file (ntfs-3g made them open to Everyone), and each gets
// back what it had with the restore.
TEST(NtfsBackup, EveryFolderAndEveryFileItMakesIsPrivate) {
    TempFolder folder;
    NtfsImage ntfs(folder.Path() + "/mnt");
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    const std::string drive = ntfs.Root();
    {
        FixtureInstallation installation{drive, WindowsKind::Windows10};
        ASSERT_TRUE(installation.Software().SetString(
            "WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "TimeSink Ad Client",
            "C:\\TSADBOT.EXE"));
        installation.File("Windows/System32/CD_CLINT.DLL", "spyware");
        installation.File("ProgramData/TimeSink/AdGateway/ad.gif", "an ad");
        installation.Commit();
    }
    const std::string gif = drive + "/ProgramData/TimeSink/AdGateway/ad.gif";
    const std::string gifHad = Acl(gif);
    ASSERT_NE(OthersMayChange(gif), "");
    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    ASSERT_EQ(clean.ExitCode, 1) << clean.Out << clean.Err;

    std::string backup;
    for (const auto& entry :
         std::filesystem::directory_iterator(drive + "/ProgramData/Quorvex/Backup"))
        backup = entry.path().string();
    auto entries = ParseManifest(FileBytes(backup + "/manifest.txt"));
    ASSERT_TRUE(entries);
    std::vector<std::string> made{backup + "/manifest.txt", backup + "/registry.reg"};
    for (const BackupEntry& entry : *entries) {
        std::string stored = entry.Stored;
        std::replace(stored.begin(), stored.end(), '\\', '/');
        for (std::size_t slash = stored.find('/'); slash != std::string::npos;
             slash = stored.find('/', slash + 1))
            made.push_back(backup + "/" + stored.substr(0, slash));
        if (entry.How == "copied")
            made.push_back(backup + "/" + stored);
        if (entry.Kind == "folder")
            for (const auto& inside :
                 std::filesystem::recursive_directory_iterator(backup + "/" + stored))
                made.push_back(inside.path().string());
    }
    EXPECT_TRUE(std::any_of(entries->begin(), entries->end(),
                            [](const BackupEntry& entry) { return entry.Kind == "hive"; }));
    EXPECT_TRUE(std::any_of(entries->begin(), entries->end(),
                            [](const BackupEntry& entry) { return entry.Kind == "folder"; }));
    for (const std::string& path : made)
        EXPECT_EQ(OthersMayChange(path), "") << path;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive))
        EXPECT_EQ(entry.path().string().find(".quorvex-"), std::string::npos) << entry.path();
    EXPECT_TRUE(std::any_of(made.begin(), made.end(),
                            [](const std::string& path) { return path.ends_with("/ad.gif"); }));

    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    ASSERT_EQ(restore.ExitCode, 0) << restore.Out << restore.Err;
    EXPECT_EQ(Acl(gif), gifHad);
}

// A hive written anew is a new file, to which ntfs-3g gives Everyone full
// control: it keeps the descriptor of the hive it replaces, through the clean
// and through the restore, or every user of that Windows could change it.
TEST(NtfsBackup, AHiveWrittenAnewKeepsItsPermissions) {
    TempFolder folder;
    NtfsImage ntfs(folder.Path() + "/mnt");
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    const std::string drive = ntfs.Root();
    std::string software;
    {
        FixtureInstallation installation{drive, WindowsKind::Windows10};
        ASSERT_TRUE(installation.Software().SetString(
            "WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", "TimeSink Ad Client",
            "C:\\TSADBOT.EXE"));
        installation.Commit();
        software = drive + "/" + installation.SoftwareHiveFile();
    }
    SecurityDescriptor hive = PrivateFolderDescriptor();
    hive.DaclProtected = false;
    for (AccessEntry& entry : hive.Dacl)
        entry.Flags = AceInherited;
    const std::string bytes = FormatSecurityDescriptor(hive);
    ASSERT_EQ(setxattr(software.c_str(), "system.ntfs_acl", bytes.data(), bytes.size(), 0), 0);

    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    ASSERT_EQ(clean.ExitCode, 1) << clean.Out << clean.Err;
    EXPECT_EQ(Acl(software), bytes) << "after the clean";
    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    ASSERT_EQ(restore.ExitCode, 0) << restore.Out << restore.Err;
    EXPECT_EQ(Acl(software), bytes) << "after the restore";
}

} // namespace
} // namespace quorvex::offline::fixtures
