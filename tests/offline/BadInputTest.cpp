// Input quorvex-offline cannot scan: a clear message on standard error, exit
// code 2, nothing on standard output, no report file, and the drive as it
// was. A hive Windows did not finish writing is scanned with a warning.
#include "offline/support/HiveDamage.h"
#include "offline/support/HiveImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace quorvex::offline::fixtures {
namespace {

namespace fs = std::filesystem;

struct BadInput {
    const char* Name;
    std::function<void(const std::string& drive)> Make;
    std::string Message; // "<root>" stands for the drive's folder
};

FixtureInstallation Xp(const std::string& drive) {
    FixtureInstallation xp(drive, WindowsKind::Xp);
    xp.AddProfile("S-1-5-21-1-2-3-1003", "Owner");
    xp.Commit();
    return xp;
}

std::vector<BadInput> BadInputs() {
    return {
        {"NoFolder", [](const std::string&) {}, "<root> is no folder that can be opened."},
        {"NoWindows",
         [](const std::string& drive) {
             fs::create_directories(drive + "/Windows/System32");
             std::ofstream(drive + "/Windows/System32/config");
         },
         "<root> is no Windows installation: it holds neither Windows\\System32\\config\\SOFTWARE "
         "nor WINNT\\System32\\config\\SOFTWARE."},
        {"Windows98",
         [](const std::string& drive) {
             fs::create_directories(drive + "/WINDOWS/SYSTEM");
             std::ofstream(drive + "/WINDOWS/SYSTEM.DAT") << "CREG" << std::string(60, '\0');
             std::ofstream(drive + "/WINDOWS/USER.DAT") << "CREG" << std::string(60, '\0');
             std::ofstream(drive + "/MSDOS.SYS") << "[Paths]";
         },
         "<root> holds Windows 95, 98 or ME. Its registry (SYSTEM.DAT, USER.DAT) is of another "
         "kind, which quorvex-offline does not read."},
        {"Windows98ThroughALink",
         [](const std::string& drive) {
             const std::string outside = fs::path(drive).parent_path() / "SYSTEM.DAT";
             std::ofstream(outside) << "CREG" << std::string(60, '\0');
             fs::create_directories(drive + "/WINDOWS");
             fs::create_symlink(outside, drive + "/WINDOWS/SYSTEM.DAT");
         },
         "<root> is no Windows installation: it holds neither Windows\\System32\\config\\SOFTWARE "
         "nor WINNT\\System32\\config\\SOFTWARE."},
        {"DefaultHiveThroughALink",
         [](const std::string& drive) {
             const std::string hive = drive + "/" + Xp(drive).DefaultHiveFile();
             const std::string outside = fs::path(drive).parent_path() / "default";
             fs::rename(hive, outside);
             fs::create_symlink(outside, hive);
         },
         "The hive <root>/WINDOWS/system32/config/default cannot be read: Too many levels of "
         "symbolic links."},
        {"MissingDefaultHive",
         [](const std::string& drive) { fs::remove(drive + "/" + Xp(drive).DefaultHiveFile()); },
         "The hive C:\\WINDOWS\\System32\\config\\DEFAULT is missing from <root>."},
        {"MissingUserHive",
         [](const std::string& drive) {
             fs::remove(drive + "/" + Xp(drive).UserHiveFile("Owner"));
         },
         "The hive C:\\Documents and Settings\\Owner\\NTUSER.DAT is missing from <root>."},
        {"DamagedSoftwareHive",
         [](const std::string& drive) {
             DamageHiveBins(drive + "/" + Xp(drive).SoftwareHiveFile());
         },
         "The hive <root>/WINDOWS/system32/config/software is damaged: hivex cannot read it."},
        {"DamagedClassesHive",
         [](const std::string& drive) {
             DamageHiveBins(drive + "/" + Xp(drive).ClassesHiveFile("Owner"));
         },
         "The hive <root>/Documents and Settings/Owner/Local Settings/Application "
         "Data/Microsoft/Windows/UsrClass.dat is damaged: hivex cannot read it."},
        {"NoHiveAtAll",
         [](const std::string& drive) {
             std::ofstream(drive + "/" + Xp(drive).DefaultHiveFile()) << std::string(9000, 'x');
         },
         "The hive <root>/WINDOWS/system32/config/default is damaged: it is no registry hive."},
        {"NoSystemRoot",
         [](const std::string& drive) {
             FixtureInstallation xp = Xp(drive);
             const std::string software = drive + "/" + xp.SoftwareHiveFile();
             fs::remove(software);
             ASSERT_TRUE(WriteEmptyHive(software));
         },
         "The hive <root>/WINDOWS/system32/config/software is damaged: it names no SystemRoot "
         "(the Windows folder)."},
    };
}

class Unreadable : public ::testing::TestWithParam<BadInput> {};

TEST_P(Unreadable, IsNamedAndNothingIsWritten) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    GetParam().Make(drive);
    const auto before = FolderState(folder.Path());
    const std::string report = folder.Path() + "/report.txt";
    std::string message = GetParam().Message;
    message.replace(message.find("<root>"), 6, drive);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scan", "--report", report, drive},
          {"--clean", "--report", report, drive},
          {"--restore", drive}}) {
        OfflineRun run = RunQuorvexOffline(args);
        EXPECT_EQ(run.ExitCode, 2) << args[0];
        EXPECT_EQ(run.Err, "quorvex-offline: " + message + "\r\n") << args[0];
        EXPECT_EQ(run.Out, "") << args[0];
        EXPECT_EQ(FolderState(folder.Path()), before) << args[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Offline, Unreadable, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(NotCleanlyClosed, IsScannedAfterAWarning) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    const std::string outside = folder.Path() + "/outside";
    FillOutside(outside);
    FixtureInstallation w10(drive, WindowsKind::Windows10);
    PlantWindows10(w10, outside);
    MarkNotCleanlyClosed(drive + "/" + w10.UserHiveFile("bob"));

    OfflineRun run = RunQuorvexOffline({"--scan", drive});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "quorvex-offline: warning: The hive " + drive +
                           "/Users/bob/NTUSER.DAT was not closed cleanly (Windows was hibernated, "
                           "shut down with fast startup, or stopped): its newest changes may be "
                           "missing from it. Scanning it as it is.\r\n");
    EXPECT_NE(run.Out.find("User profile bob (C:\\Users\\bob)\r\nsuspicious keys found:\r\n"
                           "CometCursor:HKCR\\CometCursor.cometcursor1\r\n"),
              std::string::npos);
}

TEST(CommandLine, UsageMistakesAreNamed) {
    struct Case {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--scan"}, "the Windows folder is missing"},
        {{"/mnt/win"},
         "--scan, --clean, --restore, --list-backups, --delete-backup, "
         "--delete-backups-older-than or --check-rules is missing"},
        {{"--scan", "/mnt/a", "/mnt/b"}, "one Windows folder only: /mnt/b"},
        {{"--restore", "/backup", "/mnt/a", "/mnt/b"}, "one Windows folder only: /mnt/b"},
        {{"--scan", "--restore", "/mnt/a"},
         "one of --scan, --clean, --restore, --list-backups, --delete-backup, "
         "--delete-backups-older-than and --check-rules only"},
        {{"--scan", "/mnt/a", "--report"}, "--report needs a file name"},
        {{"--restore", "--report", "r.txt", "/mnt/a"}, "--report goes with --scan or --clean"},
        {{"--list-backups", "/backup", "/mnt/a"}, "one Windows folder only: /mnt/a"},
        {{"--check-rules", "site.rules", "/mnt/a"},
         "--check-rules takes no Windows folder: /mnt/a"},
        {{"--check-rules"}, "--check-rules needs a catalogue file"},
        {{"--restore", "--rules", "site.rules", "/mnt/a"}, "--rules goes with --scan or --clean"},
    };
    for (const Case& c : cases) {
        std::string command = "quorvex-offline";
        for (const std::string& arg : c.Args)
            command += " " + arg;
        OfflineRun run = RunQuorvexOffline(c.Args);
        EXPECT_EQ(run.ExitCode, 2) << command;
        EXPECT_EQ(run.Err, c.Error) << command;
    }
}

} // namespace
} // namespace quorvex::offline::fixtures
