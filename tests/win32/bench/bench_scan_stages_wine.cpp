// Times each stage of one scan on the system it runs in, as "Scan my system"
// runs them, with the headless form: the memory, registry and boot-drive
// stages and the summary, then the whole scan once more in one piece for
// comparison. Reads only; the memory stage ends any process of the table.
// The end-to-end run prints these figures for its planted prefix; by hand:
//   scripts/wine-run bench_scan_stages_wine.exe
#include "bench/BootDriveTiming.h"
#include "engine/scan/BootDrive.h"
#include "engine/scan/ScanMemory.h"
#include "engine/scan/ScanRegistry.h"
#include "engine/scan/ScanSummary.h"
#include "fakes/FakeDesktop.h"
#include "platform/win32/Win32SystemServices.h"
#include "window/main/MainForm.h"

#include <cstdio>

using namespace quorvex;

namespace {

template <typename Stage> double Timed(Stage stage) {
    const auto start = std::chrono::steady_clock::now();
    stage();
    return bench::SecondsSince(start);
}

} // namespace

int main() {
    Win32SystemServices system;
    fakes::FakeDesktop desktop; // no alarm, no message box: the figures are the scan's own

    ProgramState state;
    MainForm form(state, system, desktop);
    state.SystemDir = system.SystemDirectory();
    state.WindowsDir = system.WindowsDirectory();
    state.ResetFindings();
    ScanContext ctx = form.MakeScanContext(BuiltinScanRules());

    const double memory = Timed([&] { ScanMemory(ctx); });
    const int afterMemory = state.FindingCount;
    const double registry = Timed([&] { ScanRegistry(ctx); });
    const int afterRegistry = state.FindingCount;
    const double bootDrive = Timed([&] { ScanBootDrive(ctx); });
    const double closing = Timed([&] { WriteScanSummary(state, form.Reporter); });
    std::printf("memory stage      %7.3f s  %d findings\n", memory, afterMemory);
    std::printf("registry stage    %7.3f s  %d findings\n", registry, afterRegistry - afterMemory);
    std::printf("boot-drive stage  %7.3f s  %d findings, %zu folders examined\n", bootDrive,
                state.FindingCount - afterRegistry, state.FolderList.size());
    std::printf("summary           %7.3f s\n", closing);
    std::printf("stages together   %7.3f s\n", memory + registry + bootDrive + closing);

    ProgramState again;
    MainForm whole(again, system, desktop);
    const double wholeScan = Timed([&] { whole.OnScanClicked(); });
    std::printf("whole scan        %7.3f s  (\"Scan my system\" in one piece, %d findings)\n",
                wholeScan, again.FindingCount);
}
