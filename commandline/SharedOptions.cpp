#include "commandline/SharedOptions.h"

namespace quorvex {

std::vector<ArgumentOption> SharedOptionTable(SharedOptions& options) {
    using Option = ArgumentOption;
    return {
        Option::Flag({"--help", "-h"}, [&options] { options.Help = true; }),
        Option::Flag({"--version"}, [&options] { options.Version = true; }),
        Option::WithValue("--report", "--report needs a file name",
                          [&options](const std::string& file) { options.ReportFile = file; }),
        Option::WithValue("--json", "--json needs a file name, or - for standard output",
                          [&options](const std::string& file) { options.JsonFile = file; }),
        Option::Flag({"--quiet"}, [&options] { options.Quiet = true; }),
    };
}

std::string OutputOptionsHelp(std::string_view statusShownOn) {
    return "  --report FILE   also save the scan log to FILE\r\n"
           "  --json FILE     also write the findings to FILE as JSON; with - instead of\r\n"
           "                  FILE, standard output carries the JSON and nothing else\r\n"
           "  --quiet         no status line on the " +
           std::string(statusShownOn) + " while the scan runs\r\n";
}

std::string InformationOptionsHelp() {
    return "  --help          show this text\r\n"
           "  --version       show the program's version\r\n";
}

} // namespace quorvex
