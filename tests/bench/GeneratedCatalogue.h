#pragma once
// An administrator's catalogue as large as the walk should bear: made-up
// known files and cache folders of every length and first letter, so the
// walk's quick filter lets most entries of a drive through to the lookup.
#include "bench/BootDriveTiming.h"
#include "engine/rules/CombinedCatalogue.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvex::bench {

inline constexpr int GeneratedFiles = 10000;
inline constexpr int GeneratedCacheFolders = 1000;
inline constexpr int GeneratedPlanted = 4; // of each

struct GeneratedCatalogue {
    std::string Text;
    // A few of its names, for the benchmark to plant so that hits happen.
    std::vector<std::string> PlantedFiles;
    std::vector<std::string> PlantedCacheFolders;
};

class NameMaker {
  public:
    // minLength to minLength + 11 letters and digits.
    std::string Next(int minLength) {
        static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string name;
        const int length = minLength + static_cast<int>(Draw() % 12);
        for (int i = 0; i < length; ++i)
            name += Letters[i == 0 ? Draw() % 26 : Draw() % 36];
        return name;
    }

  private:
    std::uint32_t Draw() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    std::uint64_t state_ = 38;
};

inline GeneratedCatalogue GenerateCatalogue() {
    GeneratedCatalogue made;
    made.Text = "catalogue name=\"Bench site rules\" version=1\n"
                "family benchware name=Benchware\n";
    NameMaker names;
    for (int i = 0; i < GeneratedFiles; ++i) {
        const std::string name = names.Next(3) + ".dll";
        made.Text += "file bench.file" + std::to_string(i) + " family=benchware name=" + name +
                     " label=\"Benchware file:\"\n";
        if (i < GeneratedPlanted)
            made.PlantedFiles.push_back(name);
    }
    for (int i = 0; i < GeneratedCacheFolders; ++i) {
        const std::string name = names.Next(4);
        made.Text += "cache-folder bench.cache" + std::to_string(i) +
                     " family=benchware name=" + name +
                     " label=\"Benchware cache folder detected:\"\n";
        if (i < GeneratedPlanted)
            made.PlantedCacheFolders.push_back(name);
    }
    return made;
}

// The built-in rules with the generated catalogue added; false, having said
// why, when the catalogue is refused.
inline bool AddGenerated(CombinedCatalogue& rules, const GeneratedCatalogue& made) {
    const std::vector<std::string> errors = rules.Add(made.Text, "bench.rules");
    for (const std::string& error : errors)
        std::printf("%s\n", error.c_str());
    return errors.empty();
}

// The stage against the bare walk with the built-in rules, then with the
// generated catalogue added.
inline void CompareWithBothCatalogues(SystemServices& system, const ScanRules& withGenerated,
                                      int rounds) {
    std::printf("built-in catalogue, %zu rules:\n", BuiltinScanRules().Source().Rules.size());
    CompareStageWithBareWalk(system, rounds);
    std::printf("with %d known files and %d cache folders added, %zu rules:\n", GeneratedFiles,
                GeneratedCacheFolders, withGenerated.Source().Rules.size());
    CompareStageWithBareWalk(system, rounds, withGenerated);
}

} // namespace quorvex::bench
