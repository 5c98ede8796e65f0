#include "engine/scan/ScanRegistry.h"

#include "engine/core/RegistryRoots.h"
#include "engine/scan/RegistryStage.h"

#include <string>

namespace quorvex {

static void WriteOpening(ScanContext& ctx, std::string_view part) {
    ctx.Report.Stage("Scanning registry...");
    ctx.LogLine(StyleHeading, "");
    ctx.LogLine(StyleHeading, "");
    ctx.LogLine(StyleHeading, "Scanning registry");
    ctx.LogLine(StyleHeading, "==============");
    if (!part.empty())
        ctx.LogLine(StyleBold, part);
    ctx.LogLine(StyleBold, "suspicious keys found:");
    ctx.Report.ProgressPosition(0);
    ctx.Report.ProgressMax(29);
}

static void WriteSummary(ScanContext& ctx, int startCount) {
    ctx.Report.ProgressPosition(0);
    int found = ctx.State.FindingCount - startCount;
    if (found == 0) {
        ctx.LogLine(StylePlain, "none");
        return;
    }
    ctx.LogLine(StyleHit, "");
    ctx.LogLine(StyleHit, "WARNING:" + std::to_string(found) + " spyware key(s) found.");
}

void ScanRegistry(ScanContext& ctx, std::string_view part) {
    WriteOpening(ctx, part);
    RegistryStage stage(ctx);
    for (const Rule* rule : ctx.Rules.RegistryOrder())
        ApplyRegistryRule(stage, *rule);
    stage.Reg.reset(); // closes the open key and releases the access object
    WriteSummary(ctx, stage.StartCount);
}

} // namespace quorvex
