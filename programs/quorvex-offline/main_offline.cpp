// Program entry of quorvex-offline on Linux.
#include "programs/quorvex-offline/OfflineCommandLine.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

namespace {

// The columns of the terminal on that descriptor; 0 when it is none.
int TerminalWidth(int descriptor) {
    if (!isatty(descriptor))
        return 0;
    winsize size{};
    constexpr int Usual = 80; // a terminal that does not tell its size
    return ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : Usual;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto out = [](std::string_view text) { std::cout << text << std::flush; };
    quorvex::Console console{out, [](std::string_view text) { std::cerr << text << std::flush; },
                             out, isatty(STDOUT_FILENO) == 1, TerminalWidth(STDERR_FILENO)};
    return quorvex::offline::RunOfflineCommandLine(args, console);
}
