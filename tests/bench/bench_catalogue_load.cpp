// Times reading a catalogue of 100,000 rules (every kind, a hundred
// families) and making it ready for the scan. Prints figures only; run by
// hand.
#include "engine/rules/Catalogue.h"
#include "engine/scan/ScanRules.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace quorvex;

namespace {

// Rules is a multiple of both divisors used below: each of the eight kinds gets 12,500 rules and
// each of the hundred families gets 1,000.
constexpr int Rules = 100000;
constexpr int Families = 100;

std::string BigCatalogue() {
    std::string text = "catalogue name=\"Bench rules\" version=1\n";
    // The ids run from f0 to f99, just the range of i % Families, so each family a rule names is
    // declared above it.
    for (int f = 0; f < Families; ++f)
        text += "family f" + std::to_string(f) + " name=Family" + std::to_string(f) + "\n";
    for (int i = 0; i < Rules; ++i) {
        // The number goes into both id and name, which keeps every rule distinct. Rule 9, for
        // instance, has 9 % 8 = 1 and becomes key k9 of family f9, with the path
        // "Software\Bench\Key 9".
        const std::string n = std::to_string(i);
        const std::string family = " family=f" + std::to_string(i % Families);
        switch (i % 8) {
        case 0:
            text += "process p" + n + family + " name=bench" + n + ".exe\n";
            break;
        case 1:
            text += "key k" + n + family + " root=HKLM path=\"Software\\Bench\\Key " + n +
                    "\" steps=1\n";
            break;
        case 2:
            text += "subkey s" + n + family + " root=HKEY_Classes_root path=Interface name={" + n +
                    "-0000} steps=1\n";
            break;
        case 3:
            text += "value v" + n + family +
                    " root=HKCU path=\"Software\\Microsoft\\Windows\\CurrentVersion\\Run\" "
                    "name=\"Bench " +
                    n + "\" steps=if-opened\n";
            break;
        case 4:
            text += "class-module c" + n + family + " name=BENCH" + n + ".DLL says=bench" + n +
                    ".dll\n";
            break;
        case 5:
            text += "shared-dll d" + n + family + " name=bench" + n + ".ocx\n";
            break;
        case 6:
            text += "file f" + n + family + " name=Bench" + n + ".dll label=\"Bench file:\"\n";
            break;
        default:
            text += "cache-folder cf" + n + family + " name=BENCHCACHE" + n +
                    " label=\"Bench cache folder detected:\"\n";
            break;
        }
    }
    return text;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main() {
    // Built once, outside the timed parts; the three rounds all read this same text.
    const std::string text = BigCatalogue();
    for (int round = 1; round <= 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        CatalogueReading reading = ReadCatalogue(text, "bench.rules");
        const double read = SecondsSince(start);
        // A refused text ends the run with exit code 1, as times for a catalogue with errors would
        // not be comparable.
        if (!reading.Errors.empty()) {
            std::printf("refused: %s\n", reading.Errors.front().c_str());
            return 1;
        }
        // The clock starts afresh, so the error check counts towards neither figure.
        start = std::chrono::steady_clock::now();
        const ScanRules ready(reading.Read);
        const double made = SecondsSince(start);
        std::printf("round %d: %zu rules (%.1f MB) read in %.3f s, made ready for the scan in "
                    "%.3f s\n",
                    round, reading.Read.Rules.size(), static_cast<double>(text.size()) / 1e6, read,
                    made);
    }
}
