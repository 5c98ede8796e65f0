#pragma once
// Adds class registrations through the registry interface and times the
// registry stage's class sweep over them, against a bare loop that makes the
// same three registry calls per class. Shared by the native benchmark and
// the one under Wine.
#include "engine/scan/RegistryStage.h"
#include "fakes/FakeDesktop.h"
#include "fakes/ScanPageControls.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

namespace quorvex::bench {

constexpr const char* ClassesKey = "Software\\Classes\\CLSID";

// Class identifiers in the registry's usual form, spread like real ones.
inline std::string BenchClassId(std::uint32_t n) {
    std::uint32_t x = n * 2654435761u + 12345u;
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-11D3-B964-%012X}", x, n & 0xFFFF, n);
    return text;
}

// Mostly in-process servers in the system directory, every tenth class a
// local server only, and one class for each known module.
inline void AddBenchClasses(SystemServices& system, std::uint32_t count,
                            const std::string& systemDir) {
    const char* known[] = {"ADIMAGE.DLL",   "amcis2.dll", "htmdeng.exe", "MSIPCSV.EXE",
                           "ipcclient.dll", "tfde.dll",   "anandsc.ocx", "advert203.ocx",
                           "advertx.ocx",   "anadsc.ocx", "anadscb.ocx", "amcis.dll",
                           "tadimage.dll"};
    const std::uint32_t knownEvery = count / static_cast<std::uint32_t>(std::size(known));
    auto reg = system.CreateRegistry(RegAccess::ReadWrite);
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::string key = std::string(ClassesKey) + "\\" + BenchClassId(n);
        reg->SetRoot(RegRoot::LocalMachine);
        if (n % 10 == 9) {
            if (reg->OpenKey(key + "\\LocalServer32", true))
                reg->WriteString("", "C:\\Program Files\\App\\app.exe");
        } else if (reg->OpenKey(key + "\\InprocServer32", true)) {
            reg->WriteString("", n % knownEvery == 0 && n / knownEvery < std::size(known)
                                     ? systemDir + "\\" + known[n / knownEvery]
                                     : systemDir + "\\module" + std::to_string(n % 400) + ".dll");
        }
    }
}

inline void RemoveBenchClasses(SystemServices& system, std::uint32_t count) {
    auto reg = system.CreateRegistry(RegAccess::ReadWrite);
    reg->SetRoot(RegRoot::LocalMachine);
    if (!reg->OpenKey(ClassesKey, false))
        return;
    for (std::uint32_t n = 0; n < count; ++n)
        reg->DeleteKey(BenchClassId(n));
}

struct SweepRound {
    std::size_t Classes = 0;
    double SweepSeconds = 0;
    double BareSeconds = 0;
    std::size_t HitLines = 0;
    int Findings = 0;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The registry's own cost: names once, then open the class, open its
// server key and read the path, nothing compared.
inline std::size_t BareClassReads(SystemServices& system) {
    auto reg = system.CreateRegistry(RegAccess::Read);
    reg->SetRoot(RegRoot::LocalMachine);
    if (!reg->OpenKey(ClassesKey, false))
        return 0;
    std::vector<std::string> names = reg->GetKeyNames();
    for (const std::string& name : names) {
        reg->CloseKey();
        if (reg->OpenKey("software\\classes\\Clsid\\" + name, false) &&
            reg->OpenKey("inprocserver32", false))
            reg->ReadString("");
    }
    return names.size();
}

inline SweepRound TimeClassSweep(SystemServices& system, const std::string& systemDir) {
    ProgramState state;
    state.SystemDir = systemDir;
    fakes::ScanPageControls page;
    fakes::FakeDesktop desktop;
    ScanContext ctx{state, system, system, system, system, page.Reporter(state, desktop)};
    RegistryStage stage(ctx);

    SweepRound round;
    auto start = std::chrono::steady_clock::now();
    SweepClassRegistrations(stage);
    round.SweepSeconds = SecondsSince(start);
    round.HitLines = page.LogView.Lines().size();
    round.Findings = state.FindingCount;

    start = std::chrono::steady_clock::now();
    round.Classes = BareClassReads(system);
    round.BareSeconds = SecondsSince(start);
    return round;
}

inline void PrintRound(int number, const SweepRound& r) {
    const double classes = r.Classes ? static_cast<double>(r.Classes) : 1.0;
    std::printf("round %d: %zu classes, sweep %.3f s = %.2f us per class (%zu hit lines, %d "
                "findings); bare reads %.2f us per class; ratio %.2f\n",
                number, r.Classes, r.SweepSeconds, r.SweepSeconds * 1e6 / classes, r.HitLines,
                r.Findings, r.BareSeconds * 1e6 / classes,
                r.BareSeconds > 0 ? r.SweepSeconds / r.BareSeconds : 0.0);
}

} // namespace quorvex::bench
