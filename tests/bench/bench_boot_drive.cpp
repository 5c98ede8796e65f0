// Times the boot-drive stage against a bare walk of the same fake drive,
// with the built-in catalogue, then with a large administrator's catalogue
// added. Prints figures only; run by hand.
#include "bench/GeneratedCatalogue.h"
#include "fakes/FakeSystem.h"

using namespace quorvex;

// 20 x 20 x 50 = 20,000 folders below C:\tree, 5 files in each; a built-in
// known file and cache folder in 80 of them, and a generated one in 80 others.
static void BuildTree(fakes::FakeSystem& sys, const bench::GeneratedCatalogue& generated) {
    sys.Files.AddFolder("C:\\WINDOWS\\amc");
    std::size_t plant = 0;
    for (int a = 0; a < 20; ++a)
        for (int b = 0; b < 20; ++b)
            for (int c = 0; c < 50; ++c) {
                const std::string folder = "C:\\tree\\a" + std::to_string(a) + "\\b" +
                                           std::to_string(b) + "\\folder " + std::to_string(c);
                sys.Files.AddFolder(folder);
                for (int f = 0; f < 5; ++f)
                    sys.Files.AddFile(folder + "\\file" + std::to_string(f) + ".dat");
                if (c == 7 && b % 5 == 0) {
                    sys.Files.AddFile(folder + "\\tsad.dll");
                    sys.Files.AddFolder(folder + "\\Comet");
                }
                if (c == 13 && b % 5 == 2) {
                    sys.Files.AddFile(
                        folder + "\\" +
                        generated.PlantedFiles[plant % generated.PlantedFiles.size()]);
                    sys.Files.AddFolder(
                        folder + "\\" +
                        generated
                            .PlantedCacheFolders[plant % generated.PlantedCacheFolders.size()]);
                    ++plant;
                }
            }
}

int main() {
    const bench::GeneratedCatalogue generated = bench::GenerateCatalogue();
    CombinedCatalogue combined;
    if (!bench::AddGenerated(combined, generated))
        return 1;
    const ScanRules withGenerated(combined);

    fakes::FakeSystem sys;
    const auto start = std::chrono::steady_clock::now();
    BuildTree(sys, generated);
    std::printf("fake drive built in %.2f s\n", bench::SecondsSince(start));

    bench::CompareWithBothCatalogues(sys, withGenerated, 5);
}
