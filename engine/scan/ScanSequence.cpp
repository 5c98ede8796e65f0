#include "engine/scan/ScanSequence.h"

#include "engine/scan/BootDrive.h"
#include "engine/scan/ScanMemory.h"
#include "engine/scan/ScanRegistry.h"
#include "engine/scan/ScanSummary.h"

#include <array>

namespace quorvex {

namespace {

// Each registry stage starts without a user id; the first one found stays.
struct UserId {
    std::array<std::uint8_t, 64> Data{};
    int Size = 0;

    void KeepFirst(const ProgramState& state) {
        if (Size == 0 && state.UserIdSize > 0) {
            Data = state.UserIdData;
            Size = state.UserIdSize;
        }
    }
    void PutBack(ProgramState& state) const {
        state.UserIdData = Data;
        state.UserIdSize = Size;
    }
};

} // namespace

void ScanSystem(ScanContext& ctx, const std::vector<RegistryPart>& parts) {
    ProgramState& state = ctx.State;
    state.SystemDir = ctx.Files.SystemDirectory();
    state.WindowsDir = ctx.Files.WindowsDirectory();
    state.ResetFindings();
    state.UserIdData.fill(0);
    state.UserIdSize = 0;

    ScanMemory(ctx);
    UserId userId;
    for (const RegistryPart& part : parts) {
        if (part.Enter)
            part.Enter();
        const int firstFinding = state.FindingCount + 1;
        ScanRegistry(ctx, part.Line);
        if (part.Leave)
            part.Leave(firstFinding);
        if (part.HoldsUserId)
            userId.KeepFirst(state);
    }
    userId.PutBack(state);
    ScanBootDrive(ctx);
    WriteScanSummary(state, ctx.Report);
}

} // namespace quorvex
