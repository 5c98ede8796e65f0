#include "offline/support/OfflineRun.h"

#include "programs/quorvex-offline/OfflineCommandLine.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace quorvex::offline::fixtures {

namespace fs = std::filesystem;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

OfflineRun RunQuorvexOffline(const std::vector<std::string>& args) {
    OfflineRun run;
    Console console{[&](std::string_view text) { run.Out += text; },
                    [&](std::string_view text) { run.Err += text; },
                    [&](std::string_view text) { run.Out += text; }};
    ParsedOfflineCommandLine parsed = ParseOfflineCommandLine(args);
    if (!parsed.Line) {
        run.Err = parsed.Error;
        run.ExitCode = ExitFailure;
        return run;
    }
    run.ExitCode = RunOffline(*parsed.Line, console);
    return run;
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::map<std::string, std::string> FolderState(const std::string& root) {
    std::map<std::string, std::string> state;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), root).string();
        if (it->is_symlink()) {
            state[relative] = "link to " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            state[relative] = "folder";
        } else {
            state[relative] = FileBytes(it->path());
        }
    }
    return state;
}

std::string ExpectedText(const std::string& name, const std::string& root) {
    const std::string text = FileBytes(std::string(QUORVEX_OFFLINE_EXPECTED_DIR) + "/" + name);
    // Kept with LF line ends in the repository; the program writes CR LF.
    return Replaced(Replaced(text, "\n", "\r\n"), "<root>", root);
}

std::string WithoutDateAndTime(std::string text) {
    return std::regex_replace(text, std::regex("^Started scan on [0-9-]+ at [0-9:]+"),
                              "Started scan on <date> at <time>");
}

void KeepActual(const std::string& name, const std::string& actual, const std::string& root) {
    // Beside the test program, whichever folder it was started from.
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    std::ofstream(folder / (name + ".actual"), std::ios::binary)
        << Replaced(Replaced(actual, "\r\n", "\n"), root, "<root>");
}

} // namespace quorvex::offline::fixtures
