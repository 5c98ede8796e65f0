// The shared-DLL counters of the system: a counter for a known module file in
// the system directory means the module was installed there.
#include "engine/scan/RegistryStage.h"

namespace quorvex {
namespace {

struct SharedDllRow {
    std::string_view Text; // joined to the upper-case system directory
    std::uint8_t Family;
};

constexpr SharedDllRow SharedDllRows[] = {
    {"\\Adimage.dll", FamilyAureate},        {"\\Amcis2.dll", FamilyAureate},
    {"\\htmdeng.exe", FamilyAureate},        {"\\msipcsv.exe", FamilyAureate},
    {"\\ipcclient.dll", FamilyAureate},      {"\\tfde.dll", FamilyAureate},
    {"\\anandsc.ocx", FamilyAureate},        {"\\anandscb.ocx", FamilyAureate},
    {"\\advert203.ocx", FamilyTimeSink},     {"\\advertx.ocx", FamilyTimeSink},
    {"\\anadsc.ocx", FamilyAureate},         {"\\advert.dll", FamilyTimeSink},
    {"\\amcis.dll", FamilyAureate},          {"\\tadimage.dll", FamilyTimeSink},
    {"\\anadscb.ocx", FamilyAureate},        {"\\comet.dll", FamilyCometCursor},
    {"\\csuninst.exe", FamilyCometCursor},   {"\\cmet3260.dll", FamilyCometCursor},
    {"\\np32comet.dll", FamilyCometCursor},  {"\\npcomet.dll", FamilyCometCursor},
    {"\\npcomet.pak", FamilyCometCursor},    {"\\npcomet190.dll", FamilyCometCursor},
    {"\\npcomet190.pak", FamilyCometCursor},
};

constexpr std::string_view SharedDllsKey =
    "Software\\Microsoft\\windows\\currentversion\\shareddlls";

} // namespace

void CheckSharedDlls(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    reg.SetRoot(RegRoot::LocalMachine);
    const bool opened = static_cast<bool>(reg.OpenKey(SharedDllsKey, false));
    if (stage.Ctx.State.FindingCount > stage.StartCount) {
        // Sets the warnings apart from the stage's earlier hits, in the
        // attributes the log already has.
        stage.Ctx.LogLine(StyleUnchanged, "");
    }
    stage.Step();
    if (!opened)
        return;
    for (const SharedDllRow& row : SharedDllRows) {
        std::string valueName = stage.UpperSystemDir + std::string(row.Text);
        if (reg.ValueExists(valueName))
            stage.Hit(row.Family, HKLM, SharedDllsKey, valueName,
                      "Warning : " + std::string(row.Text.substr(1)) + " is registered");
    }
}

} // namespace quorvex
