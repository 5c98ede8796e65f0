// Another process exchanges (renameat2 with RENAME_EXCHANGE) the backup
// folder, its "items" or an item's folder with a forged one while
// quorvex-offline --restore runs: the program, run under strace, is stopped
// right after its N-th openat (strace -e inject=openat:signal=STOP:when=N),
// the test process exchanges the names, and the program goes on. N runs over
// every openat from the one that holds the folder exchanged to the last, so
// the exchange comes after each check of it. What the restore holds is
// read and moved through its descriptors: nothing forged is put back, no
// forged key is written. Skipped where strace is missing or may not trace.
//
// On a plain folder, which keeps no Windows permissions: measured, ntfs-3g
// answers RENAME_EXCHANGE with EINVAL, so there no one can exchange.
#include "engine/removal/RegFile.h"
#include "offline/support/DriveChanges.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace quorvex::offline::fixtures {
namespace {

namespace fs = std::filesystem;

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::string TextOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A cleaned drive with one backup, and beside it, where a standard user may
// write, a forged backup shaped like it: its tsad.dll forged, an item more
// (evil.dll for the Windows folder) and a Run value the manifest lists.
struct RaceDrive {
    TempFolder Folder;
    std::string Template = Folder.Path() + "/template";
    std::string Drive = Folder.Path() + "/drive";
    std::string Backup; // relative to the drive
    std::string Forged = "Users/Public/forged";
    std::map<std::string, std::string> Planted;

    RaceDrive() {
        {
            FixtureInstallation installation(Template, WindowsKind::Windows10);
            installation.File("Stuff/tsad.dll", "MZ tsad");
            installation.Folder("Users/Public");
            installation.Commit();
        }
        Planted = FolderState(Template);
        EXPECT_EQ(RunQuorvexOffline({"--clean", Template}).ExitCode, 1);
        const std::string root = Template + "/ProgramData/Quorvex/Backup";
        for (const auto& entry : fs::directory_iterator(root))
            Backup = "ProgramData/Quorvex/Backup/" + entry.path().filename().string();
        const std::string real = Template + "/" + Backup;
        const std::string forged = Template + "/" + Forged;
        EXPECT_TRUE(fs::exists(real + "/items/1/tsad.dll"));
        WriteText(forged + "/manifest.txt",
                  TextOf(real + "/manifest.txt") +
                      "file\tmoved\titems\\2\\evil.dll\tC:\\Windows\\evil.dll\t\t\r\n"
                      "value\texported\tregistry.reg\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\"
                      "Windows\\CurrentVersion\\Run\tEvil\t\r\n");
        WriteText(forged + "/registry.reg",
                  EncodeRegFile("Windows Registry Editor Version 5.00\r\n\r\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                                "CurrentVersion\\Run]\r\n\"Evil\"=\"C:\\\\evil.exe\"\r\n\r\n"));
        WriteText(forged + "/items/1/tsad.dll", "MZ forged");
        WriteText(forged + "/items/2/evil.dll", "MZ evil");
    }

    // The drive as the clean left it, for one more run.
    void Reset() {
        fs::remove_all(Drive);
        EXPECT_TRUE(Shell("cp -a '" + Template + "' '" + Drive + "'"));
    }
};

// The openat calls of a whole restore, in order, as strace prints them.
std::vector<std::string> OpenatsOfARestore(const std::string& drive, const std::string& backup,
                                           const std::string& trace) {
    std::vector<std::string> calls;
    if (!Shell("strace -qq -e trace=openat -o '" + trace +
               "' " QUORVEX_OFFLINE_PROGRAM " --restore '" + backup + "' '" + drive +
               "' >/dev/null 2>&1; test -s '" + trace + "'"))
        return calls;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("openat("))
            calls.push_back(line);
    return calls;
}

// quorvex-offline --restore, stopped after its n-th openat; then exchange()
// and on. False when it ended before that call.
bool RestoreExchangingAt(const std::string& drive, const std::string& backup,
                         const std::string& trace, int n, const std::function<void()>& exchange) {
    fs::remove(trace);
    const pid_t strace = fork();
    if (strace == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string inject = "openat:signal=STOP:when=" + std::to_string(n);
        execlp("strace", "strace", "-f", "-qq", "-o", trace.c_str(), "-e", "trace=openat", "-e",
               ("inject=" + inject).c_str(), QUORVEX_OFFLINE_PROGRAM, "--restore", backup.c_str(),
               drive.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool stopped = false;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(strace, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the restore neither stopped nor ended after openat " << n;
            kill(strace, SIGKILL);
            waitpid(strace, &status, 0);
            break;
        }
        // "PID --- stopped by SIGSTOP ---"
        const std::string text = TextOf(trace);
        const std::size_t at = text.find(" --- stopped by SIGSTOP ---");
        if (at == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const std::size_t line = text.rfind('\n', at);
        const pid_t program = std::stoi(text.substr(line == std::string::npos ? 0 : line + 1));
        exchange();
        stopped = true;
        kill(program, SIGCONT);
        waitpid(strace, &status, 0);
        break;
    }
    return stopped;
}

bool Exchange(const std::string& a, const std::string& b) {
    return renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

TEST(RestoreRace, AFolderExchangedAfterItsCheckPutsNothingForgedBack) {
    RaceDrive race;
    race.Reset();
    const std::vector<std::string> calls = OpenatsOfARestore(
        race.Drive, race.Drive + "/" + race.Backup, race.Folder.Path() + "/trace");
    if (calls.empty())
        GTEST_SKIP() << "strace is missing or may not trace here";
    const std::string name = fs::path(race.Backup).filename().string();
    struct Target {
        std::string Inside; // relative to the backup and to the forged one
        std::string HeldAs; // the name its holding opens
    } targets[] = {{"", name}, {"/items", "items"}, {"/items/1", "1"}};
    for (const Target& target : targets) {
        const auto held = std::find_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find(", \"" + target.HeldAs + "\",") != std::string::npos;
        });
        ASSERT_NE(held, calls.end()) << target.HeldAs;
        int exchanges = 0;
        for (int n = static_cast<int>(held - calls.begin()) + 1;
             n <= static_cast<int>(calls.size()); ++n) {
            race.Reset();
            const std::string real = race.Drive + "/" + race.Backup + target.Inside;
            const std::string forged = race.Drive + "/" + race.Forged + target.Inside;
            bool exchanged = false;
            RestoreExchangingAt(race.Drive, race.Drive + "/" + race.Backup,
                                race.Folder.Path() + "/trace", n,
                                [&] { exchanged = Exchange(real, forged); });
            exchanges += exchanged;
            const std::string at = target.HeldAs + " exchanged after openat " + std::to_string(n);
            const auto after = FolderState(race.Drive);
            EXPECT_FALSE(fs::exists(race.Drive + "/Windows/evil.dll")) << at;
            EXPECT_EQ(FileBytes(race.Drive + "/Stuff/tsad.dll"), "MZ tsad") << at;
            EXPECT_EQ(RegistryState(after), RegistryState(race.Planted)) << at;
        }
        EXPECT_GT(exchanges, 0) << target.HeldAs;
    }
}

} // namespace
} // namespace quorvex::offline::fixtures
