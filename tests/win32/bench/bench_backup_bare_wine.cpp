// The bare cost a removal and a restore are measured against, under Wine, for
// tests/e2e/perf/backup_per_item.sh; and the class registrations that give a
// removal that many registry keys. Prints figures only:
//   bench_backup_bare_wine.exe files N ROOT   moves ROOT\<n>\a\b\c\d\tsad.dll
//                                             (n < N) into one folder and back
//                                             by path, then N flushed lines,
//                                             then each move away followed by
//                                             a flushed line, then each move
//                                             away after the removal's pause
//   bench_backup_bare_wine.exe calls N ROOT   the same files through each
//                                             service call a removal makes
//   bench_backup_bare_wine.exe keys add|remove N
#include "bench/ClassSweepTiming.h"

#include "win32/WineFiles.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace quorvex;

namespace {

const std::string BareFolder = "C:\\QuorvexBareMoves";

// The removal's wait before each file. Measured, Wine 8 on this machine: a
// move after it costs 0.33 ms where one straight after another costs 0.19
// (what it touches has gone cold meanwhile).
constexpr DWORD RemovalFilePause = 4;

std::string PlantedFile(const std::string& root, int n) {
    return root + "\\" + std::to_string(n) + "\\a\\b\\c\\d\\tsad.dll";
}

std::string BareFile(int n) {
    return BareFolder + "\\" + std::to_string(n) + ".dll";
}

// Seconds for count moves, false on the first that fails; with a pause, each
// move after it as a removal waits before each file, the pauses not counted.
double TimeMoves(int count, std::string (*from)(const std::string&, int),
                 std::string (*to)(const std::string&, int), const std::string& root,
                 DWORD pause = 0) {
    double seconds = 0;
    for (int n = 0; n < count; ++n) {
        if (pause)
            Sleep(pause);
        auto start = std::chrono::steady_clock::now();
        if (!MoveFileExW(winetree::LongForm(from(root, n)).c_str(),
                         winetree::LongForm(to(root, n)).c_str(), 0)) {
            std::fprintf(stderr, "move %d failed (%lu)\n", n, GetLastError());
            std::exit(1);
        }
        seconds += bench::SecondsSince(start);
    }
    return seconds;
}

// Seconds for count items, each a line written and flushed, as an appended
// record would be; with moves, each item's file moved away first, as a
// removal interleaves them.
double TimeFlushes(int count, const std::string* movedFrom = nullptr) {
    const std::string path = BareFolder + "\\flushes.txt";
    win32::FileHandle file(CreateFileW(winetree::LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string line =
        "file\tmoved\titems\\1\\tsad.dll\tC:\\Bench\\1\\a\\b\\c\\d\\tsad.dll\t\r\n";
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < count; ++n) {
        DWORD written = 0;
        if ((movedFrom && !MoveFileExW(winetree::LongForm(PlantedFile(*movedFrom, n)).c_str(),
                                       winetree::LongForm(BareFile(n)).c_str(), 0)) ||
            !WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written,
                       nullptr) ||
            !FlushFileBuffers(file.Get())) {
            std::fprintf(stderr, "item %d failed (%lu)\n", n, GetLastError());
            std::exit(1);
        }
    }
    double seconds = bench::SecondsSince(start);
    file.Reset();
    DeleteFileW(winetree::LongForm(path).c_str());
    return seconds;
}

double Median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// The median of three rounds: the machine is shared, and Wine's first
// round pays for warming up.
int BareFiles(int count, const std::string& root) {
    winetree::MakeFolder(BareFolder);
    std::vector<double> away, back, flushes, interleaved, awayAfterPause;
    for (int round = 0; round < 3; ++round) {
        away.push_back(TimeMoves(
            count, PlantedFile, [](const std::string&, int n) { return BareFile(n); }, root));
        back.push_back(TimeMoves(
            count, [](const std::string&, int n) { return BareFile(n); }, PlantedFile, root));
        flushes.push_back(TimeFlushes(count));
        interleaved.push_back(TimeFlushes(count, &root));
        TimeMoves(
            count, [](const std::string&, int n) { return BareFile(n); }, PlantedFile, root);
        awayAfterPause.push_back(TimeMoves(
            count, PlantedFile, [](const std::string&, int n) { return BareFile(n); }, root,
            RemovalFilePause));
        TimeMoves(
            count, [](const std::string&, int n) { return BareFile(n); }, PlantedFile, root);
    }
    RemoveDirectoryW(winetree::LongForm(BareFolder).c_str());
    std::printf("bare %d, median of 3: moves away %.3f s (%.2f ms each), back %.3f s (%.2f ms), "
                "flushes %.3f s (%.2f ms), each move away then a flush %.3f s (%.2f ms), "
                "each move away after a %lu ms pause %.3f s (%.2f ms)\n",
                count, Median(away), 1000 * Median(away) / count, Median(back),
                1000 * Median(back) / count, Median(flushes), 1000 * Median(flushes) / count,
                Median(interleaved), 1000 * Median(interleaved) / count, RemovalFilePause,
                Median(awayAfterPause), 1000 * Median(awayAfterPause) / count);
    return 0;
}

void TimeServiceCalls(Win32SystemServices& system, int count, const std::string& root) {
    winetree::MakeFolder(BareFolder);
    const std::string records = BareFolder + "\\records.txt";
    system.ReplaceWholeFile(records, "");
    auto time = [count](const char* what, auto call) {
        auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < count; ++n)
            call(n);
        std::printf("  %-40s %.2f ms a call\n", what, 1000 * bench::SecondsSince(start) / count);
    };
    auto kept = [](int n) { return BareFolder + "\\items\\" + std::to_string(n); };
    time("FileExists", [&](int n) { system.FileExists(PlantedFile(root, n)); });
    time("FindFirst", [&](int n) {
        FindData found;
        system.FindFirst(PlantedFile(root, n), found);
    });
    time("CreateFolder (items\\N)", [&](int n) { system.CreateFolder(kept(n)); });
    time("OpenForAppending and one line", [&](int) {
        if (AppendingFileResult opened = system.OpenForAppending(records); opened.File)
            opened.File->Append("a line\r\n");
    });
    time("ReplaceWholeFile (one line)", [&](int) { system.ReplaceWholeFile(records, "a line"); });
    time("MovePath away",
         [&](int n) { system.MovePath(PlantedFile(root, n), kept(n) + "\\tsad.dll"); });
    time("HoldFolder (the origin's folder)", [&](int n) {
        system.HoldFolder(PlantedFile(root, n).substr(0, PlantedFile(root, n).rfind('\\')));
    });
    time("MovePath back",
         [&](int n) { system.MovePath(kept(n) + "\\tsad.dll", PlantedFile(root, n)); });
    system.DeleteTree(BareFolder);
}

// What each call a removal and a restore make per file item costs through
// the services, on the same files: each call alone, then with the folders
// held shared, as one removal and one restore hold them.
int ServiceCalls(int count, const std::string& root) {
    for (bool shared : {false, true}) {
        std::printf("%s:\n", shared ? "folders held shared" : "each call alone");
        Win32SystemServices system;
        auto sharing = shared ? system.ShareHeldFolders() : nullptr;
        TimeServiceCalls(system, count, root);
    }
    return 0;
}

// Every class a known module's in-process server: one key finding each.
void AddKnownClasses(SystemServices& system, std::uint32_t count) {
    auto reg = system.CreateRegistry(RegAccess::ReadWrite);
    const std::string server = system.SystemDirectory() + "\\amcis.dll";
    for (std::uint32_t n = 0; n < count; ++n) {
        reg->SetRoot(RegRoot::LocalMachine);
        if (reg->OpenKey(std::string(bench::ClassesKey) + "\\" + bench::BenchClassId(n) +
                             "\\InprocServer32",
                         true))
            reg->WriteString("", server);
        reg->CloseKey();
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "files" && argc == 4)
        return BareFiles(std::atoi(argv[2]), argv[3]);
    if (what == "calls" && argc == 4)
        return ServiceCalls(std::atoi(argv[2]), argv[3]);
    if (what == "keys" && argc == 4) {
        Win32SystemServices system;
        const auto count = static_cast<std::uint32_t>(std::atoi(argv[3]));
        if (std::string(argv[2]) == "add")
            AddKnownClasses(system, count);
        else
            bench::RemoveBenchClasses(system, count);
        return 0;
    }
    std::fprintf(stderr, "usage: %s files N ROOT | keys add|remove N\n", argv[0]);
    return 2;
}
