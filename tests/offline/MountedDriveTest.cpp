// Windows paths on a mounted drive: names without regard to case, listings
// in NTFS order, links never followed and reported as reparse points.
#include "platform/offline/MountedDrive.h"

#include "offline/support/NtfsImage.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quorvex::offline {
namespace {

namespace fs = std::filesystem;

// Builds a small Windows-like tree in a temporary folder, a second tree outside it that the links
// lead to, and a MountedDrive opened on the first. Tests ask the drive by Windows path, and where
// something was changed they also look at the same place through std::filesystem, so an answer is
// not taken from the class under test alone. The members depend on their order: root and outside
// are made from folder's path, and folder is destroyed last, after drive.
struct Drive : ::testing::Test {
    fixtures::TempFolder folder;
    std::string root = folder.Path() + "/drive";
    std::string outside = folder.Path() + "/outside";
    std::unique_ptr<MountedDrive> drive;

    // Mixed gets two names that differ only in case, so both exist only where the temporary
    // folder's file system is case-sensitive. The fatal assertion at the end keeps a test body
    // from running with a null drive.
    void SetUp() override {
        for (const char* file : {"Windows/System32/drivers/etc/hosts", "Program Files/b.txt",
                                 "Program Files/a.DLL", "Mixed/Tsad.dll", "Mixed/TSAD.DLL"})
            File(root + "/" + file);
        fs::create_directories(root + "/Program Files/Empty");
        File(outside + "/inside.dll");
        File(outside + "/deeper/inside.dll");
        // One link leads to a folder and one to a file, and both targets exist. Following either
        // would therefore succeed and show up as a wrong result, not as a missing file.
        fs::create_directory_symlink(outside, root + "/Program Files/Out");
        fs::create_symlink(outside + "/inside.dll", root + "/link.dll");
        drive = MountedDrive::Open(root);
        ASSERT_TRUE(drive);
    }

    // Makes the missing parent folders and leaves the one byte "x", which later checks compare. A
    // file already there is cut to that byte, and the stream closes at the end of the statement,
    // so the content is written before the caller goes on.
    static void File(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }

    // "name attributes" for each entry of the listing; empty when nothing is found.
    std::vector<std::string> List(const std::string& pattern) {
        std::vector<std::string> entries;
        FindData data;
        auto find = drive->FindFirst(pattern, data);
        if (!find)
            return entries;
        // FindFirst has already filled data with the first entry, so it is recorded before Next
        // overwrites it; a plain while loop would lose that entry.
        do
            entries.push_back(data.Name + " " + std::to_string(data.Attributes));
        while (find->Next(data));
        return entries;
    }
};

// Each path is asked both as a file and as a folder. A trailing backslash and a bare "C:" still
// name folders, while another drive letter, no drive letter, or a ".." finds nothing, even though
// the ".." path would lead to b.txt.
TEST_F(Drive, PathsAreFoundWithoutRegardToCaseOnTheSystemDriveOnly) {
    struct Case {
        const char* Path;
        bool File, Folder;
    } cases[] = {
        {"C:\\WINDOWS\\system32\\DRIVERS\\ETC\\HOSTS", true, false},
        {"c:\\windows\\System32", false, true},
        {"C:\\Windows\\System32\\", false, true},
        {"C:", false, true},
        {"D:\\Windows\\System32", false, false},
        {"\\Windows\\System32", false, false},
        {"C:\\Windows\\..\\Program Files\\b.txt", false, false},
        {"C:\\Program Files\\Out\\inside.dll", false, false},         // not through a link
        {"C:\\Program Files\\Out\\deeper\\inside.dll", false, false}, // nor one further up
        {"C:\\Program Files\\Out", true, false},                      // a link is no folder
        {"C:\\Program Files\\missing.txt", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drive->FileExists(c.Path), c.File) << c.Path;
        EXPECT_EQ(drive->DirectoryExists(c.Path), c.Folder) << c.Path;
    }
    // The local path takes the spelling on the disk, not the caller's: "windows\SYSTEM32\Drivers"
    // comes back as Windows/System32/drivers.
    EXPECT_EQ(drive->LocalPath("C:\\windows\\SYSTEM32\\Drivers"),
              root + "/Windows/System32/drivers");
}

TEST_F(Drive, ListingsFollowPatternsInNtfsOrderWithLinksAsReparsePoints) {
    // List prints attributes as decimal numbers, 0 for a plain file. A link carries the reparse
    // bit alone, without the directory bit, even when it leads to a folder.
    constexpr std::uint32_t Dir = AttrDirectory, Link = AttrReparsePoint;
    using Lines = std::vector<std::string>;
    // "*.*" also takes names without a dot, such as Empty and Out. The order ignores case: sorted
    // by bytes, Empty and Out would come before a.DLL, because capitals have the lower codes.
    EXPECT_EQ(List("C:\\PROGRAM FILES\\*.*"),
              (Lines{"a.DLL 0", "b.txt 0", "Empty " + std::to_string(Dir),
                     "Out " + std::to_string(Link)}));
    // Here too byte order would differ: it would put link.dll last, after Windows.
    EXPECT_EQ(List("C:\\*.*"),
              (Lines{"link.dll " + std::to_string(Link), "Mixed " + std::to_string(Dir),
                     "Program Files " + std::to_string(Dir), "Windows " + std::to_string(Dir)}));
    EXPECT_EQ(List("C:\\program files\\A.dll"), (Lines{"a.DLL 0"}));
    EXPECT_EQ(List("C:\\program files\\*.TXT"), (Lines{"b.txt 0"}));
    // "?" stands for one character before the dot, so a.DLL and b.txt match while Empty and Out do
    // not.
    EXPECT_EQ(List("C:\\program files\\?.*"), (Lines{"a.DLL 0", "b.txt 0"}));
    // On a case-sensitive mount both names are there; the listing has both.
    EXPECT_EQ(List("C:\\Mixed\\tsad.dll"), (Lines{"TSAD.DLL 0", "Tsad.dll 0"}));
    // An empty result covers three cases here: a folder reached through a link, a folder with no
    // entries, and a pattern that matches nothing. The empty folder also shows that "." and ".."
    // are not listed.
    EXPECT_TRUE(List("C:\\Program Files\\Out\\*.*").empty()) << "listed through a link";
    EXPECT_TRUE(List("C:\\Program Files\\Empty\\*.*").empty());
    EXPECT_TRUE(List("C:\\Program Files\\nothing*").empty());
}

TEST_F(Drive, AWalkDownAndBackUpReachesEveryFolder) {
    // The folders opened for one path are kept for the next; going back up
    // and down another branch must not reuse the wrong ones.
    for (int round = 0; round < 2; ++round) {
        // This goes four folders down and the next listing starts on another branch. The second
        // round repeats both with whatever folders the first round left open.
        EXPECT_EQ(List("C:\\Windows\\System32\\drivers\\etc\\*.*").size(), 1u);
        EXPECT_EQ(List("C:\\Program Files\\*.*").size(), 4u);
        EXPECT_TRUE(drive->FileExists("C:\\Windows\\System32\\drivers\\etc\\hosts"));
        // etc\hosts exists only below Windows\System32\drivers, so finding it here would mean that
        // a folder kept from the earlier path was used for this one.
        EXPECT_FALSE(drive->FileExists("C:\\Program Files\\etc\\hosts"));
    }
}

// The tree to remove is 200 folders deep on one side and holds links to a folder and to a file on
// the other. Removing it has to reach the bottom and take the links without touching the files
// they lead to.
TEST_F(Drive, RemovalsTakeLinksThemselvesAndNeverWhatTheyLeadTo) {
    std::string deep = root + "/Program Files/TimeSink";
    for (int level = 0; level < 200; ++level)
        deep += "/d";
    File(deep + "/ad.gif");
    File(root + "/Program Files/TimeSink/AdGateway/ad.gif");
    fs::create_directory_symlink(outside, root + "/Program Files/TimeSink/AdGateway/out");
    fs::create_symlink(outside + "/inside.dll", root + "/Program Files/TimeSink/tsad.dll");

    // The two refusals come first and must leave everything in place: a link gives ENOTDIR and the
    // drive itself EINVAL. Only then is a real tree deleted, named in another case.
    EXPECT_EQ(drive->DeleteTree("C:\\Program Files\\Out").Error(), ENOTDIR) << "a link is no tree";
    EXPECT_EQ(drive->DeleteTree("C:").Error(), EINVAL);
    EXPECT_TRUE(drive->DeleteTree("C:\\program files\\TIMESINK"));
    EXPECT_FALSE(fs::exists(root + "/Program Files/TimeSink"));
    EXPECT_TRUE(fs::exists(outside + "/inside.dll"));

    // The single removals differ on links: DeleteFile takes a file link and RemoveDirectory a
    // folder link, while DeleteTree refused that same folder link above. A link further up the
    // path stops the call with ENOTDIR.
    EXPECT_EQ(drive->DeleteFile("C:\\Program Files\\Out\\inside.dll").Error(), ENOTDIR)
        << "through a link";
    EXPECT_EQ(drive->DeleteFile("C:\\Program Files\\Empty").Error(), EISDIR) << "a folder";
    EXPECT_TRUE(drive->DeleteFile("C:\\LINK.DLL")) << "the link itself";
    EXPECT_TRUE(drive->DeleteFile("C:\\program files\\A.dll"));
    EXPECT_EQ(drive->RemoveDirectory("C:\\Windows").Error(), ENOTEMPTY) << "not empty";
    EXPECT_TRUE(drive->RemoveDirectory("C:\\Program Files\\Out")) << "the link itself";
    EXPECT_TRUE(drive->RemoveDirectory("C:\\Program Files\\empty"));
    EXPECT_TRUE(fs::exists(outside + "/inside.dll"));
    // Out, Empty and a.DLL were removed above, so b.txt alone is left of the four entries.
    EXPECT_EQ(List("C:\\Program Files\\*.*"), (std::vector<std::string>{"b.txt 0"}));

    // Folders kept open for earlier paths must not outlive their removal.
    EXPECT_TRUE(drive->FileExists("C:\\Windows\\System32\\drivers\\etc\\hosts"));
    // The lookup just before may leave these folders open. After the removal the same path must
    // find nothing, and once the folders are made again under the same names, without the drive's
    // help, it must find the new file and not look in the deleted folders.
    EXPECT_TRUE(drive->DeleteTree("C:\\Windows\\System32"));
    EXPECT_FALSE(drive->FileExists("C:\\Windows\\System32\\drivers\\etc\\hosts"));
    fs::create_directories(root + "/Windows/System32/drivers/etc");
    File(root + "/Windows/System32/drivers/etc/hosts");
    EXPECT_TRUE(drive->FileExists("C:\\Windows\\System32\\drivers\\etc\\hosts"));
}

TEST_F(Drive, WritesForTheBackupNeverGoThroughALink) {
    // ProgramData does not exist yet, so CreateFolder has to make the missing parents as well. A
    // folder already there counts as success, in any case of its name.
    EXPECT_TRUE(drive->CreateFolder("C:\\ProgramData\\Quorvex\\Backup"));
    EXPECT_TRUE(drive->DirectoryExists("C:\\programdata\\QUORVEX\\backup"));
    EXPECT_TRUE(drive->CreateFolder("C:\\PROGRAMDATA\\quorvex")) << "there already";
    // Made under a name of its own first: a name as long as a name can be too.
    const std::string longest(NAME_MAX, 'n');
    EXPECT_TRUE(drive->CreateFolder("C:\\ProgramData\\" + longest + "\\" + longest));
    EXPECT_TRUE(fs::is_directory(root + "/ProgramData/" + longest + "/" + longest));
    EXPECT_TRUE(
        drive->CopyVerified("C:\\Program Files\\a.DLL",
                            "C:\\ProgramData\\" + longest + "\\" + longest + "\\" + longest));
    // A link where a folder is needed gives EEXIST when folders are made, but ENOTDIR when a file
    // below it is written.
    EXPECT_EQ(drive->CreateFolder("C:\\Program Files\\Out\\new").Error(), EEXIST);
    EXPECT_FALSE(fs::exists(outside + "/new"));

    // The second write names the file in capitals and must replace the first file's content.
    // Opened by that exact name on a case-sensitive mount, it would leave two files, manifest.txt
    // and MANIFEST.TXT.
    EXPECT_TRUE(drive->WriteFile("C:\\ProgramData\\Quorvex\\manifest.txt", "abc"));
    EXPECT_TRUE(drive->WriteFile("C:\\PROGRAMDATA\\Quorvex\\MANIFEST.TXT", "abcd")) << "replaced";
    EXPECT_EQ(drive->ReadFile("C:\\ProgramData\\Quorvex\\manifest.txt"), "abcd");
    EXPECT_FALSE(fs::exists(root + "/ProgramData/Quorvex/MANIFEST.TXT"))
        << "one file, its own name";
    // The error tells where the link stands: ELOOP when it is the last name of the path, ENOTDIR
    // when it is a folder further up.
    EXPECT_EQ(drive->WriteFile("C:\\link.dll", "written").Error(), ELOOP);
    EXPECT_FALSE(drive->ReadFile("C:\\link.dll"));
    EXPECT_EQ(drive->WriteFile("C:\\Program Files\\Out\\inside.dll", "written").Error(), ENOTDIR);

    EXPECT_TRUE(drive->Move("C:\\program files\\B.TXT", "C:\\ProgramData\\Quorvex\\b.txt"));
    EXPECT_TRUE(fs::exists(root + "/ProgramData/Quorvex/b.txt"));
    // The target differs from manifest.txt only in case. A plain rename on a case-sensitive mount
    // would see no clash, so the name has to be looked up without regard to case first.
    EXPECT_EQ(
        drive->Move("C:\\ProgramData\\Quorvex\\b.txt", "C:\\ProgramData\\Quorvex\\Manifest.txt")
            .Error(),
        EEXIST)
        << "never onto something there";
    EXPECT_EQ(drive->Move("C:\\Program Files\\Out", "C:\\ProgramData\\Quorvex\\Out").Error(),
              ELOOP);
    EXPECT_TRUE(fs::is_symlink(root + "/Program Files/Out")) << "a link is never moved";
    EXPECT_FALSE(fs::exists(root + "/ProgramData/Quorvex/Out"));

    EXPECT_TRUE(drive->CopyVerified("C:\\program files\\a.dll", "C:\\ProgramData\\Quorvex\\a.dll"));
    EXPECT_EQ(drive->ReadFile("C:\\ProgramData\\Quorvex\\a.dll"), "x");
    EXPECT_TRUE(drive->FileExists("C:\\Program Files\\a.DLL"));
    EXPECT_EQ(
        drive->CopyVerified("C:\\Program Files\\a.DLL", "C:\\ProgramData\\Quorvex\\A.DLL").Error(),
        EEXIST);
    EXPECT_EQ(drive->CopyVerified("C:\\link.dll", "C:\\ProgramData\\Quorvex\\link.dll").Error(),
              ELOOP);

    // Read after all the attempts above: had one of the writes gone through a link, this would
    // hold "written" instead of "x".
    std::ifstream inside(outside + "/inside.dll");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(inside)), {}), "x");
}

TEST_F(Drive, AFailureNamesTheErrnoOfTheCallThatFailed) {
    File(root + "/Program Files/Full/inside.txt");
    struct Case {
        const char* What;
        // The calls run in the order of the rows while the table is built, all on the same drive.
        // Each must fail and leave the drive as it was, because later rows rely on it: had the
        // first move succeeded, the copy of b.txt would find no source and give ENOENT, not
        // EEXIST.
        Outcome Result;
        int Error;
    } cases[] = {
        {"a move onto something there",
         drive->Move("C:\\Program Files\\b.txt", "C:\\PROGRAM FILES\\A.DLL"), EEXIST},
        {"a move of nothing", drive->Move("C:\\missing.txt", "C:\\moved.txt"), ENOENT},
        {"a move of a link", drive->Move("C:\\link.dll", "C:\\moved.dll"), ELOOP},
        {"a copy of a link", drive->CopyVerified("C:\\link.dll", "C:\\copy.dll"), ELOOP},
        {"a copy onto something there",
         drive->CopyVerified("C:\\Program Files\\b.txt", "C:\\Program Files\\a.dll"), EEXIST},
        {"a write through a link", drive->WriteFile("C:\\link.dll", "written"), ELOOP},
        {"a folder deleted as a file", drive->DeleteFile("C:\\Program Files\\Empty"), EISDIR},
        {"a folder with something in it", drive->RemoveDirectory("C:\\Program Files\\Full"),
         ENOTEMPTY},
        {"a folder made where a file has its name",
         drive->CreateFolder("C:\\Program Files\\b.txt\\new"), EEXIST},
        {"a file replaced on another drive", drive->ReplaceWholeFile("D:\\new.txt", "x"), ENOENT},
    };
    for (const Case& c : cases) {
        // The checks run only after the last call of the table, when the global errno may long
        // have changed, so each Outcome has to carry its own error number.
        EXPECT_FALSE(c.Result) << c.What;
        EXPECT_EQ(c.Result.Error(), c.Error) << c.What << ": " << std::strerror(c.Result.Error());
    }
}

TEST_F(Drive, FilesAreOpenedForReadingOnlyWhereTheyAreFilesOfTheDrive) {
    OrErrno<UniqueFd> hosts = drive->OpenForReading("C:\\windows\\system32\\drivers\\etc\\HOSTS");
    ASSERT_TRUE(hosts);
    // Four bytes are asked for and the file has one; a file shorter than the count gives what it
    // has.
    EXPECT_EQ(FirstBytes(hosts->Get(), 4), "x");
    struct Case {
        const char* Path;
        int Error;
    } cases[] = {
        {"C:\\link.dll", ELOOP},
        {"C:\\Program Files\\Out\\inside.dll", ENOTDIR},
        {"C:\\Program Files\\Empty", EISDIR},
        {"C:\\Program Files\\missing.txt", ENOENT},
        {"C:", EINVAL},
    };
    for (const Case& c : cases) {
        OrErrno<UniqueFd> file = drive->OpenForReading(c.Path);
        EXPECT_FALSE(file) << c.Path;
        EXPECT_EQ(file.Error(), c.Error) << c.Path << ": " << std::strerror(file.Error());
    }
}

// Each listing of a folder starts from its first entry and shows what is
// there now, on a plain folder and on ntfs-3g alike.
void ExpectListingsShowTheFolderAsItIsNow(const std::string& root) {
    // The files are made directly on the disk while one MountedDrive stays open, so a listing kept
    // from an earlier call would show up as a missing a.txt.
    fs::create_directories(root + "/Ads");
    std::ofstream(root + "/Ads/b.txt") << "x";
    auto drive = MountedDrive::Open(root);
    ASSERT_TRUE(drive);
    auto names = [&] {
        std::vector<std::string> listed;
        FindData data;
        if (auto find = drive->FindFirst("C:\\Ads\\*.*", data))
            do
                listed.push_back(data.Name);
            while (find->Next(data));
        return listed;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt"}));
    std::ofstream(root + "/Ads/a.txt") << "x";
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Found by a listing of the same folder, on the name's case.
    EXPECT_TRUE(drive->FileExists("C:\\Ads\\A.TXT"));
    // The lookup by another case may have read through the same open folder. A listing that went
    // on from where that reading ended would miss entries, so both names are expected again.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(Listings, ShowTheFolderAsItIsNow) {
    fixtures::TempFolder folder;
    ExpectListingsShowTheFolderAsItIsNow(folder.Path());
}

TEST(Listings, ShowTheFolderAsItIsNowOnNtfs) {
    fixtures::TempFolder folder;
    fixtures::NtfsImage ntfs(folder.Path() + "/drive");
    if (!ntfs.Mounted())
        GTEST_SKIP() << "no NTFS image could be made and mounted with ntfs-3g here";
    ExpectListingsShowTheFolderAsItIsNow(ntfs.Root());
}

TEST(MountPoints, AnotherFileSystemBelowTheDriveIsNeverEntered) {
    // The machine's own root as the drive: /proc is another file system
    // mounted in it, which must look like a folder link. Nothing is changed.
    struct stat root, proc;
    // Two paths on the same file system have the same device number, so an equal st_dev means
    // there is no mount point here to test.
    if (stat("/", &root) != 0 || stat("/proc", &proc) != 0 || root.st_dev == proc.st_dev)
        GTEST_SKIP() << "/proc is no file system of its own here";
    auto drive = MountedDrive::Open("/");
    ASSERT_TRUE(drive);
    FindData entry;
    auto find = drive->FindFirst("C:\\PROC", entry);
    ASSERT_TRUE(find);
    // A mount point shows both bits, unlike a symbolic link, which shows the reparse bit alone.
    EXPECT_EQ(entry.Attributes, AttrDirectory | AttrReparsePoint);
    EXPECT_FALSE(drive->DirectoryExists("C:\\proc"));
    EXPECT_FALSE(drive->FindFirst("C:\\proc\\*.*", entry));
    EXPECT_FALSE(drive->FileExists("C:\\proc\\self\\status"));
    // The errors differ from those for a link: DeleteTree gives EXDEV here and ENOTDIR there, and
    // RemoveDirectory, which takes a link itself, refuses a mount point with ENOTDIR.
    EXPECT_EQ(drive->DeleteTree("C:\\proc").Error(), EXDEV);
    EXPECT_EQ(drive->RemoveDirectory("C:\\proc").Error(), ENOTDIR);
}

} // namespace
} // namespace quorvex::offline
