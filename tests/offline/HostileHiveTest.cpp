// Hives an attacker wrote on the disk of a machine taken over: sub-key
// lists that lead back up or hold one key twice, names no path can carry,
// cells that make hivex abort, trees deeper than Windows makes them. A
// clean ends with its report, names the finding with the reason, and
// leaves that hive on the disk exactly as it was.
#include "offline/support/HostileHive.h"
#include "platform/offline/Hive.h"
#include "platform/offline/Utf16.h"

#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace quorvex::offline::fixtures {
namespace {

constexpr std::string_view Damaged = "the hive is damaged here";
constexpr std::string_view TooLarge = "deeper or larger than any real registry key";
constexpr std::string_view NotCarried = "a name in it that a backup cannot keep or put back";

HiveKey Key(std::string name, std::vector<HiveKey> subKeys = {}) {
    return HiveKey{std::move(name), std::move(subKeys), {}};
}

// Keys of two halves, one above the other: each level holds "a" and "b".
HiveKey Doubling(std::size_t levels, std::size_t level = 0) {
    const std::string n = std::to_string(level);
    if (level == levels)
        return Key("end");
    return Key("L" + n, {Key("a" + n, {Doubling(levels, level + 1)}), Key("b" + n)});
}

struct HostileCase {
    const char* Name;
    HiveKey Cydoor; // HKU\.DEFAULT\Software\Cydoor, a finding
    std::function<void(HostileHive&)> Attack;
    std::string_view Reason;
    // The rest of the hive still reads back whole: the other finding in it
    // goes, and the hive is saved without it.
    bool RestWhole;
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
    return out << c.Name;
}

const HostileCase Cases[] = {
    {"SubKeyListLeadsBackToTheKey", Key("Cydoor", {Key("A"), Key("B")}),
     [](HostileHive& hive) { hive.PointSubKey("Cydoor", 1, "Cydoor"); }, Damaged, false},
    {"SubKeyListLeadsBackToTheRoot", Key("Cydoor", {Key("A", {Key("Up")})}),
     [](HostileHive& hive) { hive.PointSubKey("A", 0, "ROOT"); }, Damaged, false},
    {"SubKeyWithAnEmptyName", Key("Cydoor", {Key("")}), [](HostileHive&) {}, Damaged, true},
    {"SubKeyNamedWithABackslash", Key("Cydoor", {Key("a\\b")}), [](HostileHive&) {}, Damaged, true},
    // Windows allows it; the backup's "[...]" line has no escape for it.
    {"SubKeyNamedWithALineBreak", Key("Cydoor", {Key("a\r\nb")}), [](HostileHive&) {}, NotCarried,
     true},
    // Nothing could put the value back under its name; the hive, saved
    // without the other finding, still reads back whole with it.
    {"ValueNamedWithALoneSurrogate",
     HiveKey{"Cydoor", {HiveKey{"A", {}, {{"Lo", 4, {1, 0, 0, 0}}}}}, {}},
     [](HostileHive& hive) { hive.ValueNameOfLoneSurrogate("Lo"); }, NotCarried, true},
    {"SameSubKeyTwiceInOneList", Key("Cydoor", {Key("A"), Key("B")}),
     [](HostileHive& hive) { hive.PointSubKey("Cydoor", 1, "A"); }, Damaged, false},
    {"SameSubKeyTwiceSixteenLevelsDeep", Key("Cydoor", {Doubling(16)}),
     [](HostileHive& hive) {
         for (int level = 0; level < 16; ++level)
             hive.PointSubKey("L" + std::to_string(level), 1, "a" + std::to_string(level));
     },
     Damaged, false},
    {"ClassNameInsideACell", Key("Cydoor", {Key("A")}),
     [](HostileHive& hive) { hive.ClassNameInsideCell("A"); }, Damaged, true},
    {"KeyNameOfThreeBytes", Key("Cydoor", {Key("A")}),
     [](HostileHive& hive) { hive.NameOfThreeBytes("A"); }, Damaged, true},
    {"ChainDeeperThanWindowsNests", Key("Cydoor", {KeyChain(600)}), [](HostileHive&) {}, TooLarge,
     false},
};

class HostileHiveClean : public ::testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        FixtureInstallation installation(drive, WindowsKind::Xp);
        installation.Commit();
        defaultHive = drive + "/" + installation.DefaultHiveFile();
        HiveKey services{"Cydoor Services", {}, {{"Path", 1, {'x', 0, 0, 0}}}};
        HostileHive hive(Key("ROOT", {Key("Software", {GetParam().Cydoor, services})}));
        GetParam().Attack(hive);
        ASSERT_TRUE(hive.Write(defaultHive));
    }

    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    std::string defaultHive;
};

TEST_P(HostileHiveClean, NamesTheFindingAndLeavesItsKeysAsTheyWere) {
    const std::string before = FileBytes(defaultHive);
    OfflineRun run = RunQuorvexOffline({"--clean", "--quiet", drive});
    EXPECT_EQ(run.ExitCode, 3) << run.Err;
    EXPECT_NE(run.Err.find("\\software\\Cydoor (Cydoor): " + std::string(GetParam().Reason)),
              std::string::npos)
        << run.Err;
    const std::string other = "Cydoor Services (Cydoor): ";
    if (GetParam().RestWhole) {
        EXPECT_EQ(run.Err.find(other), std::string::npos) << run.Err;
        std::unique_ptr<Hive> hive = Hive::Open(defaultHive);
        ASSERT_TRUE(hive);
        EXPECT_EQ(hive->ChildNames(hive->Find(hive->Root(), {"Software"})),
                  std::vector<std::string>{"Cydoor"});
    } else {
        // A hive that does not walk whole could never be saved: the other
        // finding in it stays too, with that reason.
        EXPECT_NE(run.Err.find(other + std::string(Damaged)), std::string::npos) << run.Err;
        EXPECT_TRUE(FileBytes(defaultHive) == before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHiveClean, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Windows uses value types beyond the twelve hivex names: kept as the
// number they are, in the backup too.
TEST(HostileValues, AValueOfAnyTypeIsSavedAndRemoved) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    FixtureInstallation installation(drive, WindowsKind::Xp);
    installation.Commit();
    HiveKey cydoor{"Cydoor", {}, {{"Odd", 0xFFFF0012, {1, 2, 3, 4, 5}}}};
    ASSERT_TRUE(WriteHive(drive + "/" + installation.DefaultHiveFile(),
                          Key("ROOT", {Key("Software", {cydoor})})));

    OfflineRun run = RunQuorvexOffline({"--clean", "--quiet", drive});
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    std::string saved;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive))
        if (entry.path().filename() == "registry.reg")
            saved = FileBytes(entry.path());
    std::string expected;
    for (char c : std::string_view("\"Odd\"=hex(ffff0012):01,02,03,04,05"))
        expected += {c, '\0'};
    EXPECT_NE(saved.find(expected), std::string::npos);
}

// A value's name may hold line breaks: the backup escapes them, and the
// restore gives the name back exactly.
TEST(HostileValues, AValueNamedWithLineBreaksIsSavedAndPutBack) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    FixtureInstallation installation(drive, WindowsKind::Xp);
    installation.Commit();
    const std::string hivePath = drive + "/" + installation.DefaultHiveFile();
    HiveKey cydoor{"Cydoor", {}, {{"two\r\nlines\n", 4, {1, 0, 0, 0}}}};
    ASSERT_TRUE(WriteHive(hivePath, Key("ROOT", {Key("Software", {cydoor})})));

    OfflineRun clean = RunQuorvexOffline({"--clean", "--quiet", drive});
    EXPECT_EQ(clean.ExitCode, 1) << clean.Err;
    OfflineRun restore = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(restore.ExitCode, 0) << restore.Err;
    std::unique_ptr<Hive> hive = Hive::Open(hivePath);
    ASSERT_TRUE(hive);
    EXPECT_EQ(hive->ValueNames(hive->Find(hive->Root(), {"Software", "Cydoor"})),
              std::vector<std::string>{"two\r\nlines\n"});
}

// What the process has read through read() so far (hivex maps a hive it
// only reads, which this does not count); nullopt where the kernel does
// not say.
std::optional<std::uint64_t> BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t bytes = 0;
    while (io >> field >> bytes)
        if (field == "rchar:")
            return bytes;
    return std::nullopt;
}

// The class sweep looks for the server key of each of 5,000 classes, and
// every class's sub-key list is one list, holding a key whose name hivex
// cannot convert, in a cell of 16 MB. Read from the file at each lookup,
// that cell was read 5,000 times (84 GB); read once per key, once.
TEST(HostileNames, AScanBesideAnUnconvertibleNameInAHugeCellReadsItOnce) {
    constexpr std::size_t CellBytes = 16 * 1024 * 1024;
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    FixtureInstallation installation(drive, WindowsKind::Xp);
    installation.Commit();
    const std::string softwarePath = drive + "/" + installation.SoftwareHiveFile();
    HiveKey clsid = Key("CLSID", {Key("Class0", {Key("Zz")})});
    std::vector<std::string> others;
    for (int n = 1; n < 5000; ++n) {
        others.push_back("Class" + std::to_string(n));
        clsid.SubKeys.push_back(Key(others.back()));
    }
    HiveKey current{"CurrentVersion", {}, {{"SystemRoot", 1, Utf8ToUtf16Le("C:\\WINDOWS")}}};
    HostileHive software(
        Key("ROOT", {Key("Classes", {clsid}), Key("Microsoft", {Key("Windows NT", {current})})}));
    software.LoneSurrogateKeyInBigCell("Zz", "Class0", CellBytes).ShareSubKeys("Class0", others);
    ASSERT_TRUE(software.Write(softwarePath));

    const std::optional<std::uint64_t> before = BytesReadSoFar();
    OfflineRun run = RunQuorvexOffline({"--scan", "--quiet", drive});
    const std::optional<std::uint64_t> after = BytesReadSoFar();
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    if (before && after) {
        EXPECT_LT(*after - *before, 4 * CellBytes) << "the big cell was read again and again";
    }
}

// Each replacement of a variable used to upper-case the whole path again.
TEST(HostileProfiles, AProfilePathLongerThanAnyPathIsSkippedWithItsReason) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    FixtureInstallation installation(drive, WindowsKind::Xp);
    std::string path;
    for (int i = 0; i < 20000; ++i)
        path += "%SystemRoot%";
    ASSERT_TRUE(installation.Software().SetString(
        "Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-21-1-2-3-1000",
        "ProfileImagePath", path, hive_t_REG_EXPAND_SZ));
    installation.Commit();

    OfflineRun run = RunQuorvexOffline({"--scan", "--quiet", drive});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("The profile S-1-5-21-1-2-3-1000 names a folder of 240000 characters, "
                           "longer than any path Windows can use: skipped."),
              std::string::npos)
        << run.Err;
}

} // namespace
} // namespace quorvex::offline::fixtures
