// Times the boot-drive stage against a bare walk of drive C: under Wine, with
// a synthetic tree in the prefix: C:\QuorvexBench holds 20,000 folders and
// 100,000 files, with a known file and a cache folder in 80 of the folders,
// and one of a generated catalogue, which a second round adds, in 80 others.
// Prints figures only; run by hand:
//   QUORVEX_WINEPREFIX=/tmp/some-prefix scripts/wine-run bench_boot_drive_wine.exe
// (a kept prefix keeps the tree for the next run).
#include "bench/GeneratedCatalogue.h"
#include "engine/scan/ScanRules.h"

#include "win32/WineFiles.h"

using namespace quorvex;

namespace {

const std::string TreeRoot = "C:\\QuorvexBench";
const std::string TreeComplete = TreeRoot + "\\tree-complete";

// Made by the host: Wine creates files some hundred times slower, as it
// looks every new name up in its folder without regard to letter case.
const char* const TreeScript = R"(set -e
root=$1
rm -rf "$root"
mkdir -p "$root"
cd "$root"
mkdir -p a{0..19}/b{0..19}/"folder "{0..49}
for d in a*/b*/folder*; do
    printf '%s\n' "$d/file0.dat" "$d/File 1.txt" "$d/file2.dat" "$d/Readme.TXT" "$d/x.bin"
done | xargs -d '\n' touch
for a in {0..19}; do
    for b in 0 5 10 15; do
        touch "a$a/b$b/folder 7/tsad.dll"
        mkdir "a$a/b$b/folder 7/Comet"
    done
done
touch tree-complete
)";

bool MakeTree() {
    if (winetree::RawAttributes(TreeComplete) != INVALID_FILE_ATTRIBUTES)
        return true;
    if (!winetree::UnderWine())
        return false;
    const std::string script = "C:\\QuorvexBench.sh";
    if (!winetree::MakeFile(script, FILE_ATTRIBUTE_NORMAL, TreeScript))
        return false;
    const std::string hostRoot = winetree::HostPath("C:\\") + "QuorvexBench";
    winetree::StartHostCommand("Z:\\bin\\bash", "bash " +
                                                    winetree::Quoted(winetree::HostPath(script)) +
                                                    " " + winetree::Quoted(hostRoot));
    const bool made = winetree::WaitFor(
        [] { return winetree::RawAttributes(TreeComplete) != INVALID_FILE_ATTRIBUTES; }, 300000);
    DeleteFileW(winetree::LongForm(script).c_str());
    return made;
}

// Plants the generated names each run (the tree may be older than them).
void PlantGenerated(const bench::GeneratedCatalogue& generated) {
    std::size_t plant = 0;
    for (int a = 0; a < 20; ++a)
        for (int b = 2; b < 20; b += 5) {
            const std::string folder =
                TreeRoot + "\\a" + std::to_string(a) + "\\b" + std::to_string(b) + "\\folder 13\\";
            winetree::MakeFile(folder +
                               generated.PlantedFiles[plant % generated.PlantedFiles.size()]);
            winetree::MakeFolder(
                folder +
                generated.PlantedCacheFolders[plant % generated.PlantedCacheFolders.size()]);
            ++plant;
        }
}

// What the examination would cost with thirty lookups by name per folder,
// measured on a sample of the folders.
void TimeLookupsByName(SystemServices& system, const StringList& folders) {
    const std::size_t sample = std::min<std::size_t>(folders.size(), 1000);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < sample; ++i)
        for (const Rule* row : BuiltinScanRules().KnownFiles()) {
            FindData entry;
            system.FindFirst(folders[i * folders.size() / sample] + "\\" + row->Name, entry);
        }
    const double seconds = bench::SecondsSince(start);
    std::printf("for comparison, thirty lookups by name per folder: %.3f s for %zu folders, about "
                "%.1f s for all %zu\n",
                seconds, sample, seconds * static_cast<double>(folders.size()) / sample,
                folders.size());
}

} // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    if (!MakeTree()) {
        std::printf("no tree at %s, and only the host under Wine can make one\n", TreeRoot.c_str());
        return 1;
    }
    std::printf("tree ready in %.1f s\n", bench::SecondsSince(start));

    const bench::GeneratedCatalogue generated = bench::GenerateCatalogue();
    CombinedCatalogue combined;
    if (!bench::AddGenerated(combined, generated))
        return 1;
    const ScanRules withGenerated(combined);
    PlantGenerated(generated);

    Win32SystemServices system;
    bench::BareWalk(system, ExtractFileDrive(system.WindowsDirectory())); // warm the caches
    bench::CompareWithBothCatalogues(system, withGenerated, 5);

    bench::StageRun stage;
    bench::RunStage(system, stage);
    TimeLookupsByName(system, stage.State.FolderList);
}
