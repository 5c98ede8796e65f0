// Times the registry stage's class sweep over 20,000 fake class
// registrations. Prints figures only; run by hand. The fake registry looks a
// key up by walking its siblings, so with 20,000 classes under one key the
// bare reads dominate; the ratio shows what the sweep adds on top.
#include "bench/ClassSweepTiming.h"
#include "fakes/FakeSystem.h"

#include <cstdint>
#include <cstdio>

using namespace quorvex;

namespace {

// Class identifiers in the registry's usual form, spread like real ones.
std::string ClassId(std::uint32_t n) {
    std::uint32_t x = n * 2654435761u + 12345u;
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-11D3-B964-%012X}", x, n & 0xFFFF, n);
    return text;
}

// Mostly in-process servers in the system directory, some local servers,
// and one class for each known module.
void AddClasses(fakes::FakeSystem& sys, std::uint32_t count) {
    const char* known[] = {"ADIMAGE.DLL",   "amcis2.dll", "htmdeng.exe", "MSIPCSV.EXE",
                           "ipcclient.dll", "tfde.dll",   "anandsc.ocx", "advert203.ocx",
                           "advertx.ocx",   "anadsc.ocx", "anadscb.ocx", "amcis.dll",
                           "tadimage.dll"};
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::string key = "SOFTWARE\\Classes\\CLSID\\" + ClassId(n);
        if (n % 10 == 9)
            sys.RegistryData.SetString(RegRoot::LocalMachine, key + "\\LocalServer32", "",
                                       "C:\\Program Files\\App\\app.exe");
        else if (n % 1500 == 0 && n / 1500 < std::size(known))
            sys.RegistryData.SetString(RegRoot::LocalMachine, key + "\\InprocServer32", "",
                                       sys.SystemDir + "\\" + known[n / 1500]);
        else
            sys.RegistryData.SetString(RegRoot::LocalMachine, key + "\\InprocServer32", "",
                                       sys.SystemDir + "\\module" + std::to_string(n % 400) +
                                           ".dll");
    }
}

} // namespace

int main() {
    fakes::FakeSystem sys;
    AddClasses(sys, 20000);
    for (int round = 1; round <= 3; ++round) {
        const int before = sys.RegistryData.Operations;
        bench::SweepRound r = bench::TimeClassSweep(sys, sys.SystemDir);
        bench::PrintRound(round, r);
        // The bare reads make the same calls as the sweep, so half the count is the sweep's.
        std::printf("         registry operations per class in the sweep: %.2f\n",
                    (sys.RegistryData.Operations - before) / 2.0 / static_cast<double>(r.Classes));
    }
}
