#include "engine/scan/ScanMemory.h"

#include "engine/core/Text.h"
#include "engine/scan/ProcessEntryHolder.h"

#include <array>
#include <memory>

namespace quorvex {

namespace {

struct ProcessGroup {
    std::uint8_t Family;
    std::vector<std::string_view> Names;
};

// Tested in this order; no name is in two groups.
const std::array<ProcessGroup, 4>& ProcessTable() {
    static const std::array<ProcessGroup, 4> table{{
        {FamilyTimeSink,
         {"tsadbot.exe", "ctinstall.exe", "tsad.dll", "vcpdll.dll", "simpleregistration.dll"}},
        {FamilyAureate,
         {"adimage.dll", "amcis2.dll", "htmdeng.exe", "msipcsv.exe", "ipcclient.dll", "tfde.dll",
          "amcis.dll", "tadimage.dll"}},
        {FamilyCometCursor,
         {"comet.dll", "csuninst.exe", "cmet3260.dll", "np32comet.dll", "npcomet.dll",
          "npcomet.pak", "npcomet190.dll", "mcc_install.exe", "MyCometCursor.exe",
          "npcomet190.pak"}},
        {FamilyCydoor,
         {"cd_clint.dll", "cd_load.exe", "cd_load.dll", "cd_clint.exe", "cd_swf.dll",
          "cd_swf.exe"}},
    }};
    return table;
}

std::string_view FileNamePart(std::string_view path) {
    std::size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Hit counts indexed by family code.
using FamilyCounts = std::array<int, 4>;

void LogTotals(ScanContext& ctx, int processes, const FamilyCounts& hits) {
    ctx.LogLine(StylePlain, "");
    ctx.LogLine(StyleBold, "Running processes:" + std::to_string(processes));
    ctx.LogLine(StylePlain, "");
    ctx.LogLine(StylePlain, "Aureate modules found:" + std::to_string(hits[FamilyAureate]));
    ctx.LogLine(StylePlain,
                "Conducent/TimeSink modules found:" + std::to_string(hits[FamilyTimeSink]));
    ctx.LogLine(StylePlain, "CometCursor modules found:" + std::to_string(hits[FamilyCometCursor]));
    ctx.LogLine(StylePlain, "Cydoor modules found:" + std::to_string(hits[FamilyCydoor]));
    if (hits[FamilyAureate] + hits[FamilyTimeSink] > 0)
        ctx.LogLine(StylePlain, "");
    // The Aureate warning has no blank before "Active"; the others have one.
    if (hits[FamilyAureate] > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(hits[FamilyAureate]) +
                                  "Active Aureate module(s) found+unloaded.");
    if (hits[FamilyTimeSink] > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(hits[FamilyTimeSink]) +
                                  " Active Conducent/TimeSink module(s) found+unloaded.");
    if (hits[FamilyCometCursor] > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(hits[FamilyCometCursor]) +
                                  " Active CometCursor module(s) found+unloaded.");
    if (hits[FamilyCydoor] > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(hits[FamilyCydoor]) +
                                  " Active Cydoor module(s) found+unloaded.");
}

} // namespace

std::optional<std::uint8_t> MatchSpywareProcess(std::string_view exePath) {
    std::string name = AsciiLower(FileNamePart(exePath));
    for (const ProcessGroup& group : ProcessTable())
        for (std::string_view known : group.Names)
            if (SameTextAscii(name, known))
                return group.Family;
    return std::nullopt;
}

void ScanMemory(ScanContext& ctx) {
    RunReporter& report = ctx.Report;
    report.Busy(true);
    report.ClearLog();
    report.Stage("Scanning memory...");

    report.LogTextSize(10);
    std::string date = ctx.Clock.CurrentDateText();
    std::string time = ctx.Clock.CurrentTimeText();
    ctx.LogLine(StylePlain, "Started scan on " + date + " at " + time);
    ctx.LogLine(StylePlain, "");
    report.LogTextSize(8);

    ctx.LogLine(StyleHeading, "Scanning Memory");
    ctx.LogLine(StyleHeading, "===============");
    ctx.LogLine(StyleBold, "modules found:");
    if (std::string reason = ctx.Processes.NoProcessesReason(); !reason.empty()) {
        ctx.LogLine(StylePlain, reason);
        report.ProgressMax(1);
        report.ProgressPosition(0);
        LogTotals(ctx, 0, {});
        return;
    }

    // Where no snapshot can be had, each pass still handles one entry: the
    // empty working record.
    int processes = 0;
    ProcessEntry entry;
    if (auto snapshot = ctx.Processes.CreateProcessSnapshot()) {
        snapshot->First(entry);
        for (processes = 1; snapshot->Next(entry);)
            ++processes;
    } else {
        processes = 1;
    }
    report.ProgressMax(processes);
    report.ProgressPosition(0);

    FamilyCounts hits{};
    entry = ProcessEntry{};
    auto snapshot = ctx.Processes.CreateProcessSnapshot();
    if (snapshot)
        snapshot->First(entry);
    do {
        ctx.Processes.Pause(9);
        auto holder = std::make_unique<ProcessEntryHolder>(entry);
        report.ProgressStep();
        const std::string path = holder->GetEntry().ExeFile;
        if (auto family = MatchSpywareProcess(path)) {
            ++hits[*family];
            ctx.Processes.TerminateProcessById(holder->GetEntry().ProcessId);
            ctx.AddFinding(*family, KindProcess, "", path, "");
            ctx.LogLine(StyleHit, path);
        } else {
            ctx.LogLine(StylePlain, path);
        }
        holder.reset();
        report.ShowLog();
    } while (snapshot && snapshot->Next(entry));

    LogTotals(ctx, processes, hits);
}

} // namespace quorvex
