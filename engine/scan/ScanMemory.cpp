#include "engine/scan/ScanMemory.h"

#include "engine/scan/ProcessEntryHolder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace quorvex {

namespace {

std::string_view FileNamePart(std::string_view path) {
    std::size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Hit counts by family name; the totals name the four built-in families.
using FamilyCounts = std::map<std::string, int, std::less<>>;

int HitsOf(const FamilyCounts& hits, std::string_view family) {
    const auto found = hits.find(family);
    return found == hits.end() ? 0 : found->second;
}

constexpr std::string_view BuiltinNames[] = {"Aureate", "TimeSink", "CometCursor", "Cydoor"};

void LogTotals(ScanContext& ctx, int processes, const FamilyCounts& hits) {
    const int aureate = HitsOf(hits, "Aureate");
    const int timeSink = HitsOf(hits, "TimeSink");
    const int cometCursor = HitsOf(hits, "CometCursor");
    const int cydoor = HitsOf(hits, "Cydoor");
    ctx.LogLine(StylePlain, "");
    ctx.LogLine(StyleBold, "Running processes:" + std::to_string(processes));
    ctx.LogLine(StylePlain, "");
    ctx.LogLine(StylePlain, "Aureate modules found:" + std::to_string(aureate));
    ctx.LogLine(StylePlain, "Conducent/TimeSink modules found:" + std::to_string(timeSink));
    ctx.LogLine(StylePlain, "CometCursor modules found:" + std::to_string(cometCursor));
    ctx.LogLine(StylePlain, "Cydoor modules found:" + std::to_string(cydoor));
    // An added catalogue's own families, counted after the four.
    for (const RuleFamily& family : ctx.Rules.Source().Families)
        if (std::find(std::begin(BuiltinNames), std::end(BuiltinNames), family.Name) ==
            std::end(BuiltinNames))
            ctx.LogLine(StylePlain, family.Name + " modules found:" +
                                        std::to_string(HitsOf(hits, family.Name)));
    if (aureate + timeSink > 0)
        ctx.LogLine(StylePlain, "");
    // The Aureate warning has no blank before "Active"; the others have one.
    if (aureate > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(aureate) +
                                  "Active Aureate module(s) found+unloaded.");
    if (timeSink > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(timeSink) +
                                  " Active Conducent/TimeSink module(s) found+unloaded.");
    if (cometCursor > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(cometCursor) +
                                  " Active CometCursor module(s) found+unloaded.");
    if (cydoor > 0)
        ctx.LogLine(StyleHit, "WARNING:" + std::to_string(cydoor) +
                                  " Active Cydoor module(s) found+unloaded.");
}

} // namespace

const Rule* MatchSpywareProcess(const ScanRules& rules, std::string_view exePath) {
    return rules.ProcessNamed(FileNamePart(exePath));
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
    if (!ctx.Rules.Added().empty()) {
        for (const AddedCatalogue& added : ctx.Rules.Added())
            ctx.LogLine(StylePlain, "Rules added: " + added.Name + " version " + added.Version);
        ctx.LogLine(StylePlain, "");
    }

    ctx.LogLine(StyleHeading, "Scanning Memory");
    ctx.LogLine(StyleHeading, "===============");
    ctx.LogLine(StyleBold, "modules found:");
    if (std::string reason = ctx.Processes.NoProcessesReason(); !reason.empty()) {
        ctx.LogLine(StylePlain, reason);
        report.ProgressMax(1);
        report.ProgressPosition(0);
        LogTotals(ctx, 0, FamilyCounts());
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

    FamilyCounts hits;
    entry = ProcessEntry{};
    auto snapshot = ctx.Processes.CreateProcessSnapshot();
    if (snapshot)
        snapshot->First(entry);
    do {
        ctx.Processes.Pause(9);
        auto holder = std::make_unique<ProcessEntryHolder>(entry);
        report.ProgressStep();
        const std::string path = holder->GetEntry().ExeFile;
        if (const Rule* rule = MatchSpywareProcess(ctx.Rules, path)) {
            ++hits[ctx.Rules.FamilyName(*rule)];
            ctx.Processes.TerminateProcessById(holder->GetEntry().ProcessId);
            ctx.AddFinding(*rule, KindProcess, "", path, "");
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
