// Prints a findings document with every kind of finding, every removal
// outcome and what quorvex-offline adds (the installation, a profile), for
// checking docs/findings.schema.json against what the writer really writes
// (the end-to-end runs cannot produce every outcome).
#include "commandline/JsonReport.h"

#include <cstdio>

using namespace quorvex;

int main() {
    ProgramState state;
    const Finding findings[] = {
        {KindProcess, "Aureate", "", "htmdeng.exe", "", "p.aureate.htmdeng"},
        {KindRegistry, "Aureate", "HKEY_Classes_root", "Stub.CIEstub", "", "r.aureate.ciestub"},
        {KindRegistry, "TimeSink", "HKEY_LOCAL_MACHINE",
         "Software\\microsoft\\windows\\currentversion\\run", "TimeSink Ad Client",
         "r.timesink.run"},
        {KindRegistry, "Cydoor", "HKEY_USERS", ".default\\software\\Cydoor", "",
         "r.cydoor.default-user"},
        {KindRegistry, "TimeSink", "HKEY_CURRENT_USER", "Software\\TimeSink, Inc.", "",
         "r.timesink.user"},
        {KindRegistry, "Aureate", "HKEY_LOCAL_MACHINE",
         "software\\classes\\Clsid\\Quote\"Caf\xC3\xA9", "", "s.aureate.amcis-dll"},
        {KindFolder, "Cydoor", "", "C:\\ADCACHE", "", "c.cydoor.adcache"},
        {KindFile, "TimeSink", "", "C:\\Program Files\\Snow \xE2\x98\x83\\tsad.dll", "",
         "f.timesink.tsad-dll"},
        {KindFile, "CometCursor", "", "C:\\Program Files\\Mixed\\CMET3260.DLL", "",
         "f.cometcursor.cmet3260-dll"},
        {KindFile, "Aureate", "", "C:\\windows\\system32\\amcis.dll", "", "f.aureate.amcis-dll"},
        {KindRegistry, "TimeSink", "HKEY_USERS", "S-1-5-21-1-2-3-1003\\Software\\TimeSink, Inc.",
         "", "r.timesink.user"},
    };
    for (const Finding& finding : findings)
        state.Findings[static_cast<std::size_t>(++state.FindingCount)] = finding;
    state.LastRemoval.Ran = true;
    state.LastRemoval.BackupFolder = "C:\\ProgramData\\Quorvex\\Backup\\2026-12-13 19-30-05";
    state.LastRemoval.Outcomes = {
        {1, RemovalFate::Removed, false, SurvivalReason::None},
        {2, RemovalFate::Removed, true, SurvivalReason::None},
        {7, RemovalFate::Survived, false, SurvivalReason::LinkNotRemovable},
        {8, RemovalFate::Survived, true, SurvivalReason::PathTooLong},
        {9, RemovalFate::Survived, false, SurvivalReason::NotSaved},
        {10, RemovalFate::RemovedAtRestart, true, SurvivalReason::None},
    };
    const RunFacts run{
        "WORKSTATION-7", {2026, 12, 13, 18, 30, 5}, {2026, 12, 13, 18, 31, 0}, 3, true};
    const ScannedInstallation installation{
        "Windows 10 Pro 10.0.19045", "/mnt/win", {{11, {"Owner", "S-1-5-21-1-2-3-1003"}}}};
    std::fputs(FindingsJson(state, run, BuiltinScanRules(), &installation).c_str(), stdout);
}
