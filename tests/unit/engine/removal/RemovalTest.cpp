// The removal of each kind of finding, what stands beside it, and the one
// message that names what resisted.
#include "fakes/FamilyCodes.h"
#include "unit/engine/removal/RemovalFixture.h"

namespace quorvex {
namespace {

using fakes::FakeKey;
using Texts = std::vector<std::string>;

// The lookups go straight to the fakes in sys, and a null pointer means the key or file is gone. A
// test fills sys, queues findings with Add, runs RemoveAll, then reads the fakes and
// report.Errors.
struct Removal : RemovalFixture {
    FakeKey* Key(RegRoot root, std::string_view path) { return sys.RegistryData.Find(root, path); }
    bool Exists(std::string_view path) { return sys.Files.Find(path) != nullptr; }
};

TEST_F(Removal, RemovesEveryKindAndLeavesWhatStandsBesideIt) {
    auto& reg = sys.RegistryData;
    // The key to be removed holds a sub-key nested three levels down and a second branch, so the
    // removal has to take a whole tree and not just a leaf.
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink\\Ad\\Deep\\Deeper", "x", "1");
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSink\\Other", "y", "2");
    // This key shares its first letters with the one removed, so a match by prefix instead of by
    // whole key name would take it too.
    reg.SetString(RegRoot::LocalMachine, "Software\\TimeSinkNeighbour", "z", "3");
    reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Cydoor", "cd_load.exe");
    reg.SetString(RegRoot::CurrentUser, "Software\\Run", "Keep", "keep.exe");
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\advert.dll");
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\kernel32.dll");
    sys.Files.AddFile("C:\\Program Files\\Comet\\cmesys.exe");
    // The folder holds a file in a nested sub-folder and a read-only, hidden one beside it. Both
    // must go before the folder itself can.
    sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\Cache\\Sub\\ad1.gif");
    sys.Files.AddFile("C:\\WINDOWS\\Cydoor\\ad2.gif", AttrReadOnly | AttrHidden);
    sys.Files.AddFile("C:\\WINDOWS\\beside.txt");
    // A bare module name must not reach the file of that name in the current folder.
    sys.Files.CurrentFolder = "C:\\WINDOWS\\SYSTEM";
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\cd_clint.dll");

    // The findings are queued registry first and folder last, while the pauses checked at the end
    // start with the two file deletions (4, 4) and then the registry (8, 10, 8). That order comes
    // from the display order, not from the order of these calls.
    Add(FamilyTimeSink, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\TimeSink");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Run", "Cydoor");
    Add(FamilyAureate, KindFile, "", "C:\\WINDOWS\\SYSTEM\\advert.dll");
    Add(FamilyCometCursor, KindProcess, "", "C:\\Program Files\\Comet\\cmesys.exe");
    Add(FamilyCydoor, KindProcess, "", "cd_clint.dll");
    Add(FamilyCydoor, KindFolder, "", "C:\\WINDOWS\\Cydoor");
    RemoveAll();

    EXPECT_EQ(Key(RegRoot::LocalMachine, "Software\\TimeSink"), nullptr);
    EXPECT_NE(Key(RegRoot::LocalMachine, "Software\\TimeSinkNeighbour"), nullptr);
    // A value finding takes the value alone, so the key must still be there; the fatal check
    // guards the two lookups through the pointer.
    FakeKey* run = Key(RegRoot::CurrentUser, "Software\\Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->FindValue("Cydoor"), nullptr);
    EXPECT_NE(run->FindValue("Keep"), nullptr);
    EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\advert.dll"));
    EXPECT_TRUE(Exists("C:\\WINDOWS\\SYSTEM\\kernel32.dll"));
    EXPECT_FALSE(Exists("C:\\Program Files\\Comet\\cmesys.exe"));
    EXPECT_TRUE(Exists("C:\\WINDOWS\\SYSTEM\\cd_clint.dll"));
    EXPECT_FALSE(Exists("C:\\WINDOWS\\Cydoor"));
    EXPECT_TRUE(Exists("C:\\WINDOWS\\beside.txt"));
    EXPECT_TRUE(report.Errors.empty());
    // Display order D, F, M, M, R, R: folders wait nothing, files 4 ms, a
    // registry key 8 + 10 ms, a value 8 ms; the bare module name is passed over.
    EXPECT_EQ(sys.Pauses, (std::vector<unsigned>{4, 4, 8, 10, 8}));
}

TEST_F(Removal, ProtectedFilesAreRemovedAndOnlyALockedOneIsReported) {
    // Read-only alone, hidden with system, and the three together: each combination gets its own
    // file, tfde0.dll to tfde2.dll, and none of them may keep the file from being deleted.
    const std::uint32_t protections[] = {AttrReadOnly, AttrHidden | AttrSystem,
                                         AttrReadOnly | AttrHidden | AttrSystem};
    for (std::size_t i = 0; i < std::size(protections); ++i) {
        std::string path = "C:\\WINDOWS\\SYSTEM\\tfde" + std::to_string(i) + ".dll";
        sys.Files.AddFile(path, protections[i]);
        Add(FamilyAureate, KindFile, "", path);
    }
    // AddFile hands back the new entry, so the lock can be set at once. The file is read-only as
    // well, which shows that the lock, not the attribute, decides whether it is reported.
    sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll", AttrReadOnly).Locked = true;
    Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
    RemoveAll();
    for (std::size_t i = 0; i < std::size(protections); ++i)
        EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\tfde" + std::to_string(i) + ".dll")) << i;
    EXPECT_EQ(report.Errors,
              (Texts{std::string(Warning) + "\r\nC:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)\r\n\r\n" +
                     Reboot + AtRestart}));
}

TEST_F(Removal, MixedCaseClassesRootIsRemovedUnderTheClassesRoot) {
    sys.RegistryData.Create(RegRoot::ClassesRoot, "CLSID\\{1678F7E1}\\InprocServer32");
    // The same path exists under the machine root as a decoy: a root text that was not recognised
    // because of its mixed case, and fell back to another root, would show up here.
    sys.RegistryData.Create(RegRoot::LocalMachine, "CLSID\\{1678F7E1}");
    Add(FamilyCometCursor, KindRegistry, "HKEY_Classes_root", "CLSID\\{1678F7E1}");
    RemoveAll();
    EXPECT_EQ(Key(RegRoot::ClassesRoot, "CLSID\\{1678F7E1}"), nullptr);
    // Only the key named by the finding goes; its parent CLSID stays.
    EXPECT_NE(Key(RegRoot::ClassesRoot, "CLSID"), nullptr);
    EXPECT_NE(Key(RegRoot::LocalMachine, "CLSID\\{1678F7E1}"), nullptr);
}

TEST_F(Removal, MissingEntriesArePassedOverSilently) {
    // With a value name the finding means one value, without one the whole key. Here the key is
    // missing in both cases, and the file and folder below are missing too.
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Gone", "Cydoor");
    Add(FamilyCydoor, KindRegistry, "HKEY_CURRENT_USER", "Software\\Gone");
    Add(FamilyAureate, KindFile, "", "C:\\gone.dll");
    Add(FamilyAureate, KindFolder, "", "C:\\Gone");
    RemoveAll();
    EXPECT_TRUE(report.Errors.empty());
    // Opening a key with a call that creates it when absent would leave an empty key behind.
    EXPECT_EQ(Key(RegRoot::CurrentUser, "Software\\Gone"), nullptr) << "nothing is created";
}

TEST_F(Removal, FilesThatResistAreReportedTogetherAndTheRestIsRemoved) {
    // Locked lists the paths that refuse deletion; Expected is the complete message, line breaks
    // included.
    struct Case {
        std::vector<const char*> Locked;
        std::string Expected;
    };
    const Case cases[] = {
        {{"C:\\WINDOWS\\SYSTEM\\tsad.dll"},
         std::string(Warning) + "\r\nC:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)\r\n\r\n" + Reboot +
             AtRestart},
        {{"C:\\WINDOWS\\SYSTEM\\tsad.dll", "C:\\WINDOWS\\cd_clint.dll"},
         std::string(Warning) +
             "\r\nC:\\WINDOWS\\SYSTEM\\tsad.dll (TimeSink)\r\nC:\\WINDOWS\\cd_clint.dll "
             "(Cydoor)\r\n\r\n" +
             Reboot + AtRestart},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so files, errors and findings are all reset; otherwise
        // leftovers from the first case would count in the second.
        sys.Files = fakes::FakeFileSystem();
        report.Errors.clear();
        state.ResetFindings();
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
        sys.Files.AddFile("C:\\WINDOWS\\cd_clint.dll");
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\amcis.dll");
        // The found entry is used unchecked, so a path in Locked has to be one of the three files
        // added above.
        for (const char* path : c.Locked)
            sys.Files.Find(path)->Locked = true;
        Add(FamilyTimeSink, KindFile, "", "C:\\WINDOWS\\SYSTEM\\tsad.dll");
        // The file that can be deleted is queued between the two that may be locked, so stopping
        // at the first failure would leave it in place.
        Add(FamilyAureate, KindFile, "", "C:\\WINDOWS\\SYSTEM\\amcis.dll");
        Add(FamilyCydoor, KindFile, "", "C:\\WINDOWS\\cd_clint.dll");
        RemoveAll();

        // Two locked files still give one message with two lines, not two messages. The check is
        // fatal because the first element is read next.
        ASSERT_EQ(report.Errors.size(), 1u);
        EXPECT_EQ(report.Errors[0], c.Expected);
        EXPECT_FALSE(Exists("C:\\WINDOWS\\SYSTEM\\amcis.dll"));
    }
}

TEST_F(Removal, AModuleNamedByItsFullPathIsDeletedOrReportedLikeAFile) {
    // Unlike the bare cd_clint.dll of the first test, this module has a full path, so it is tried
    // as a file and its lock is reported.
    sys.Files.AddFile("C:\\Program Files\\Cydoor\\cd_load.exe").Locked = true;
    Add(FamilyCydoor, KindProcess, "", "C:\\Program Files\\Cydoor\\cd_load.exe");
    RemoveAll();
    ASSERT_EQ(report.Errors.size(), 1u);
    // The line breaks on both sides make the path and family stand as a line of their own.
    EXPECT_NE(report.Errors[0].find("\r\nC:\\Program Files\\Cydoor\\cd_load.exe (Cydoor)\r\n"),
              std::string::npos);
}

} // namespace
} // namespace quorvex
