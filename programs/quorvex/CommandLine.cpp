/*
 * Reads the arguments of quorvex.exe and carries out a run without a window on the Windows it is
 * started on. ParseCommandLine gives a line or an error; BadCommandLine shows the error, and
 * RunHeadless passes the line to RunWithoutWindow with a RunningWindows for its steps.
 * RunningWindows holds only a reference to the system services, so its steps share no other state
 * and do not depend on Prepare.
 */
#include "programs/quorvex/CommandLine.h"

#include "commandline/ConsoleReporter.h"
#include "commandline/HeadlessRun.h"
#include "commandline/QuorvexTexts.h"
#include "engine/removal/CatalogueTrust.h"
#include "engine/removal/DirectRemoval.h"
#include "engine/scan/ScanSequence.h"

namespace quorvex {

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // Decided by the number of arguments alone: a single "--quiet" already means a run without a
    // window.
    line.Window = args.empty();
    // The folder of --restore is read as part of that option, so ReadArguments is given no
    // function for loose words below.
    std::vector<ArgumentOption> options =
        SharedOptionTable(line, RestoreFolderPlace::AfterTheOption);
    // Has to be in the table before ReadArguments goes through it. The lambda writes to the local
    // line, so the table must not outlive this function.
    options.push_back(ArgumentOption::Flag({"/?"}, [&] { line.Help = true; }));
    if (std::optional<std::string> error = ReadArguments(args, options))
        return {std::nullopt, *error};
    // A run without a window scans unless it is told otherwise.
    if (std::optional<std::string> error = CheckActionAndOptions(line, RunAction::Scan))
        return {std::nullopt, *error};
    return {line, {}};
}

// Returned and not printed, because the usage goes to a box when there is no console.
std::string UsageText() {
    return "Usage: quorvex.exe [--scan] [--clean] [--report FILE] [--json FILE] [--quiet]\r\n"
           "                   [--rules FILE]... [--help] [--version]\r\n"
           "       quorvex.exe --restore [FOLDER] [--only ITEM]... | --list-backups\r\n"
           "       quorvex.exe --delete-backup FOLDER | --delete-backups-older-than DAYS\r\n"
           "       quorvex.exe --check-rules FILE\r\n"
           "\r\n"
           "Without arguments Quorvex opens its window.\r\n"
           "\r\n"
           "  --scan          scan the running processes, the registry and the boot drive\r\n"
           "                  and print the scan log to standard output as it is written\r\n"
           "  --clean         scan, then remove every finding (files, registry entries,\r\n"
           "                  cache folders), each saved first in a backup folder under\r\n"
           "                  ProgramData\\Quorvex\\Backup; files in use are removed\r\n"
           "                  when Windows restarts; what is still there is listed on\r\n"
           "                  standard error\r\n" +
           OutputOptionsHelp("console") +
           "  --restore [FOLDER]  put a backup back (the newest one without FOLDER);\r\n"
           "                  nothing that exists is overwritten\r\n" +
           BackupOptionsHelp("FOLDER") + RulesOptionsHelp() + InformationOptionsHelp() + "\r\n" +
           ExitCodesHelp({"bad usage or a failure of the program",
                          " (restart Windows and run Quorvex again)", 79}) +
           "Backups live where only SYSTEM and the Administrators may change them: a\r\n"
           "backup folder that others could change is neither written nor restored (exit 2).\r\n"
           "So must a catalogue and every folder on its way, or it is not used (exit 2).\r\n";
}

namespace {

// Shared by BadCommandLine and RunHeadless, so that a bad line and a failed run speak with the
// same prefixes.
const ProgramVoice Voice{"quorvex.exe", "\r\n", "quorvex: ", "", "Quorvex failed: ", UsageText};

// quorvex.exe's steps: the running Windows through its services.
class RunningWindows : public HeadlessProgram {
  public:
    // The services belong to the caller, who must keep them until the run is over.
    explicit RunningWindows(SystemServices& system) : system_(system) {}

    std::string LinkedFolderOnWay(const std::string& file) override {
        return system_.LinkedFolderOnWay(file);
    }
    // There is nothing to open or to refuse: the services were handed in ready for use.
    std::optional<int> Prepare(const SharedOptions&, Console&) override { return std::nullopt; }
    SystemServices& System() override { return system_; }

    CatalogueFile ReadCatalogueFile(const std::string& path, bool forUse) override {
        // The namespace is needed: inside the class the bare name finds this method, which takes
        // no services, and the call would not compile.
        return quorvex::ReadCatalogueFile(system_, path, forUse);
    }
    std::vector<FoundCatalogue> HandedOutCatalogues(Console& console) override {
        RulesFolderReading rules = ReadRulesFolder(system_);
        // An unreachable folder is reported but does not end the run; the catalogues that were
        // read are still handed on.
        if (!rules.Unreachable.empty())
            console.Err(rules.Unreachable + "\r\n");
        return std::move(rules.Catalogues);
    }

    FinishedScan Scan(const SharedOptions&, const ScanRules& rules, HeadlessConsole& output,
                      bool clean) override {
        // Declared first because the reporter and both contexts work on scan.State: the scan fills
        // it and the removal then updates it.
        FinishedScan scan;
        // The removal's message lists every item still in place, with its reason.
        ConsoleReporter report(output, scan.State);
        ScanContext context{scan.State, system_, system_, system_, system_, report, rules};
        // One part with its defaults, so the registry is gone through once; the offline scan
        // passes a part for the machine and one for each profile.
        ScanSystem(context, {RegistryPart{}});
        if (clean && scan.State.FindingCount > 0) {
            RemovalContext removal{
                scan.State, system_, system_, system_, system_, QuorvexRemovalTexts(), report};
            RemoveEveryFinding(removal);
        }
        // Taken after the removal, so that the report ends with the removal's result.
        scan.Report = report.ReportText();
        return scan;
    }
    ChangeResult WriteReport(const std::string& path, std::string_view text) override {
        return system_.WriteReportFile(path, text);
    }
    ChangeResult WriteJson(const std::string& path, std::string_view bytes) override {
        return system_.WriteBinaryFile(path, bytes);
    }

  private:
    SystemServices& system_;
};

} // namespace

// Takes a function instead of a Console, so the caller can also show the message where there is no
// console.
int BadCommandLine(const std::string& error, const std::function<void(std::string_view)>& show) {
    return BadUsage(Voice, error, show);
}

// The line's Window is not looked at here; the caller chooses between window and console first.
int RunHeadless(const CommandLine& line, SystemServices& system, Console& console) {
    RunningWindows program(system);
    return RunWithoutWindow(Voice, line, program, console);
}

} // namespace quorvex
