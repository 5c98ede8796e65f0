// What quorvex-offline's removal and restore cost per item, against a bare
// move and a bare flush of the same number of items on the same drive, in
// one run. Prints figures only; run by hand:
//   build/native/tests/bench_offline_backup_per_item [--ntfs]
// File items: N copies of tsad.dll in QuorvexPerItem/<n>/a/b/c/d (five
// levels below the drive root). Registry items: N class registrations whose
// server is amcis.dll, one key each. The removal's seconds are those of
// --clean less those of --scan of the same drive. With --ntfs (as root), the
// drive is an NTFS image mounted with ntfs-3g.
#include "bench/BootDriveTiming.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/NtfsImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace quorvex;
using namespace quorvex::offline::fixtures;

namespace {

std::string PlantedFile(int n) {
    return "QuorvexPerItem/" + std::to_string(n) + "/a/b/c/d/tsad.dll";
}

std::string ClassId(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-0000-11D3-B964-%012X}", 0x5EED0000u + n, n);
    return text;
}

void Plant(const std::string& root, int files, int keys) {
    FixtureInstallation installation(root, WindowsKind::Windows10);
    for (int n = 0; n < files; ++n)
        installation.File(PlantedFile(n), "planted " + std::to_string(n));
    for (int n = 0; n < keys; ++n)
        installation.Software().SetString("Classes\\Wow6432Node\\CLSID\\" + ClassId(n) +
                                              "\\InprocServer32",
                                          "", "C:\\Windows\\system32\\amcis.dll");
    installation.Commit();
}

// Seconds for count renames into one folder and back, and for count lines
// each written and flushed.
struct Bare {
    double Away = 0, Back = 0, Flushes = 0;
};

Bare TimeBare(const std::string& root, int count) {
    Bare bare;
    const std::string folder = root + "/QuorvexBareMoves";
    std::filesystem::create_directory(folder);
    auto moves = [&](bool away) {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < count; ++n) {
            const std::string planted = root + "/" + PlantedFile(n);
            const std::string kept = folder + "/" + std::to_string(n) + ".dll";
            if (std::rename((away ? planted : kept).c_str(), (away ? kept : planted).c_str()) != 0)
                std::printf("move %d failed\n", n);
        }
        return bench::SecondsSince(start);
    };
    bare.Away = moves(true);
    bare.Back = moves(false);
    const std::string line =
        "file\tmoved\titems\\1\\tsad.dll\tC:\\Bench\\1\\a\\b\\c\\d\\tsad.dll\t\r\n";
    const int file = open((folder + "/flushes.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < count; ++n)
        if (write(file, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
            fsync(file) != 0)
            std::printf("flush %d failed\n", n);
    bare.Flushes = bench::SecondsSince(start);
    close(file);
    std::filesystem::remove_all(folder);
    return bare;
}

double TimeRun(const std::vector<std::string>& args, const std::string& expected) {
    const auto start = std::chrono::steady_clock::now();
    OfflineRun run = RunQuorvexOffline(args);
    const double seconds = bench::SecondsSince(start);
    if (!expected.empty() && run.Out.find(expected) == std::string::npos)
        std::printf("%s: no \"%s\" in\n%s%s\n", args.front().c_str(), expected.c_str(),
                    run.Out.c_str(), run.Err.c_str());
    return seconds;
}

void Measure(const std::string& kind, int files, int keys, bool ntfs, const std::string& base) {
    const int count = files + keys;
    std::unique_ptr<NtfsImage> image;
    TempFolder folder;
    std::string root = folder.Path() + "/drive";
    if (ntfs) {
        image = std::make_unique<NtfsImage>(base + "/drive", 256);
        if (!image->Mounted()) {
            std::printf("no NTFS image could be made and mounted with ntfs-3g\n");
            std::exit(1);
        }
        root = image->Root();
    }
    Plant(root, files, keys);
    // The bare moves need files; registry items get as many planted for them.
    if (files == 0)
        for (int n = 0; n < count; ++n) {
            const std::filesystem::path file = root + "/" + PlantedFile(n);
            std::filesystem::create_directories(file.parent_path());
            std::fclose(std::fopen(file.c_str(), "w"));
        }
    const Bare bare = TimeBare(root, count);
    if (files == 0)
        std::filesystem::remove_all(root + "/QuorvexPerItem");
    const double scan = TimeRun({"--scan", root}, "");
    const double clean = TimeRun({"--clean", root}, "");
    const double restore = TimeRun({"--restore", root}, ": " + std::to_string(count) + " of ");
    const double removal = clean - scan;
    auto ms = [count](double seconds) { return 1000 * seconds / count; };
    std::printf("%s %d: removal %.2f s (%.1f ms an item), restore %.2f s (%.1f ms an item); "
                "bare moves away %.1f ms, back %.1f ms, flushes %.1f ms an item "
                "[scan %.2f s, clean %.2f s]\n",
                kind.c_str(), count, removal, ms(removal), restore, ms(restore), ms(bare.Away),
                ms(bare.Back), ms(bare.Flushes), scan, clean);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const bool ntfs = argc > 1 && std::strcmp(argv[1], "--ntfs") == 0;
    TempFolder base;
    for (int files : {50, 200, 512})
        Measure("files", files, 0, ntfs, base.Path());
    for (int keys : {50, 512})
        Measure("keys", 0, keys, ntfs, base.Path());
}
