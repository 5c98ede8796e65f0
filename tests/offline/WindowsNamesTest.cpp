// Names as Windows compares them on a mounted drive: without regard to case
// over all of Unicode, a file found by its short name where the mount keeps
// one (ntfs-3g), a name Windows cannot hold reported, not passed over, and
// names that are not valid Unicode leading back to their items.
#include "platform/offline/Hive.h"

#include "offline/support/ExactKeyName.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/NtfsImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/xattr.h>

namespace quorvex::offline::fixtures {
namespace {

const std::string ProfileList = "Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\";

// A profile whose folder differs from the profile list's path in a letter
// beyond ASCII only: Windows finds it, and so its registry is scanned.
TEST(WindowsNames, AProfileFolderIsFoundWhateverTheCaseOfItsLetters) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.AddProfile("S-1-5-21-1-2-3-1001", "josé");
        ASSERT_TRUE(installation.Software().SetString(ProfileList + "S-1-5-21-1-2-3-1001",
                                                      "ProfileImagePath", "C:\\Users\\JOSÉ",
                                                      hive_t_REG_EXPAND_SZ));
        ASSERT_TRUE(installation.User("josé").SetDword("Software\\TimeSink, Inc.", "Client", 7));
        installation.Commit();
    }
    OfflineRun scan = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
    EXPECT_EQ(scan.Err.find("not on the drive"), std::string::npos) << scan.Err;
    EXPECT_NE(scan.Out.find("User profile JOSÉ (C:\\Users\\JOSÉ)\r\nsuspicious keys found:\r\n"
                            "TimeSink:HKCU\\Software\\TimeSink, Inc.\r\n"),
              std::string::npos)
        << scan.Out;
}

// Known file names are matched as Windows matches them: "tſad.dll" and
// "TSAD.DLL" are one name to NTFS (U+017F is an upper-case S).
TEST(WindowsNames, AKnownFileIsFoundByEveryCaseOfItsName) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.File("Program Files/Odd/tſad.dll");
        installation.File("Program Files/Odd/tšad.dll"); // decoy
        installation.Commit();
    }
    OfflineRun scan = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
    EXPECT_NE(scan.Out.find("C:\\Program Files\\Odd\\tſad.dll"), std::string::npos) << scan.Out;
    EXPECT_EQ(scan.Out.find("tšad.dll"), std::string::npos) << scan.Out;
}

// A name with a backslash can be made from Linux; Windows could never open
// it. It is said once, by its path on this machine, and not scanned.
TEST(WindowsNames, ANameWindowsCannotHoldIsReportedOnce) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.File("Program Files/a\\b/tsad.dll");
        installation.Commit();
    }
    OfflineRun scan = RunQuorvexOffline({"--scan", drive});
    const std::string warning = "quorvex-offline: warning: " + drive +
                                "/Program Files/a\\b has a backslash in its name, which Windows "
                                "cannot hold in a name: it was not scanned.\r\n";
    EXPECT_EQ(scan.ExitCode, 0) << scan.Err;
    const std::size_t at = scan.Err.find(warning);
    EXPECT_NE(at, std::string::npos) << scan.Err;
    EXPECT_EQ(scan.Err.find(warning, at + 1), std::string::npos) << "said twice:\n" << scan.Err;
}

// On NTFS a long name has a short one beside it; a known file can hide
// behind a long name whose short name is the known one. ntfs-3g shows the
// short name as "system.ntfs_dos_name" and lets it be set there.
TEST(WindowsNames, AKnownFileIsFoundByItsShortNameOnNtfs) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    NtfsImage ntfs(drive);
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.File("Program Files/Ads/Timesink Ad Library.dll", "library");
        installation.File("Program Files/Ads/Another Library.dll", "decoy");
        installation.Commit();
    }
    const std::string library = drive + "/Program Files/Ads/Timesink Ad Library.dll";
    ASSERT_EQ(setxattr(library.c_str(), "system.ntfs_dos_name", "TSAD.DLL", 8, 0), 0);
    const std::string decoy = drive + "/Program Files/Ads/Another Library.dll";
    ASSERT_EQ(setxattr(decoy.c_str(), "system.ntfs_dos_name", "ANOTHE~1.DLL", 12, 0), 0);

    OfflineRun scan = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
    EXPECT_NE(scan.Out.find("C:\\Program Files\\Ads\\Timesink Ad Library.dll"), std::string::npos)
        << scan.Out;
    EXPECT_EQ(scan.Out.find("Another Library.dll"), std::string::npos) << scan.Out;

    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    EXPECT_FALSE(std::filesystem::exists(library));
    EXPECT_TRUE(std::filesystem::exists(decoy));
}

// A folder whose name holds an unpaired surrogate, as Windows allows (the
// mount shows it in the three bytes UTF-8 would give it: measured on
// ntfs-3g, and any Linux folder takes such a name): what lies in it is
// found, shown with the unit escaped, removed and put back under exactly
// its name.
TEST(WindowsNames, AFolderNameWithAnUnpairedSurrogateLeadsBackToItsFiles) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string odd = "Program Files/Ad\xED\xA0\x80";
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.File(odd + "/tsad.dll", "MZ tsad");
        installation.Commit();
    }
    OfflineRun scan = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
    EXPECT_NE(scan.Out.find("C:\\Program Files\\Ad\\uD800\\tsad.dll\r\n"), std::string::npos)
        << scan.Out;

    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    EXPECT_FALSE(std::filesystem::exists(drive + "/" + odd + "/tsad.dll"));

    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(restore.ExitCode, 0) << restore.Err;
    EXPECT_EQ(FileBytes(drive + "/" + odd + "/tsad.dll"), "MZ tsad");
}

// A class registered under a key name with an unpaired surrogate, as
// Windows allows, whose server is a known module: found, shown with the unit
// escaped, removed, and put back by a restore under exactly its name.
TEST(WindowsNames, AKeyNameWithAnUnpairedSurrogateLeadsBackToItsClass) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string prefix = "{0B1E9C44-5D1F-4E8A-9A61-3F0E2C7D5A0";
    const std::string exact = prefix + "\xED\xA0\x80}";
    const std::string standIn = prefix + "\xEE\x80\x80}"; // U+E000, hivex can write it
    const std::string server = "C:\\Windows\\system32\\adimage.dll";
    std::string software;
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        ASSERT_TRUE(installation.Software().SetString(
            "Classes\\Wow6432Node\\CLSID\\" + standIn + "\\InprocServer32", "", server));
        installation.Commit();
        software = drive + "/" + installation.SoftwareHiveFile();
    }
    ASSERT_TRUE(PutExactKeyName(software, standIn, exact));

    OfflineRun scan = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(scan.ExitCode, 1) << scan.Err;
    EXPECT_NE(scan.Out.find("Aureate:" + prefix + "\\uD800} refers adimage.dll\r\n"),
              std::string::npos)
        << scan.Out;

    OfflineRun clean = RunQuorvexOffline({"--clean", drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    OfflineRun rescan = RunQuorvexOffline({"--scan", drive});
    EXPECT_EQ(rescan.ExitCode, 0) << rescan.Out;

    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(restore.ExitCode, 0) << restore.Err;
    std::unique_ptr<Hive> hive = Hive::Open(software);
    ASSERT_TRUE(hive);
    const std::vector<std::string> key{"Classes", "Wow6432Node", "CLSID", exact};
    const hive_node_h node = hive->Find(hive->Root(), key);
    ASSERT_NE(node, 0u);
    EXPECT_EQ(NameBytesAt(FileBytes(software), node), KeyNameBytes(exact));
    EXPECT_EQ(hive->Text({"Classes", "Wow6432Node", "CLSID", exact, "InprocServer32"}, ""), server);
}

} // namespace
} // namespace quorvex::offline::fixtures
