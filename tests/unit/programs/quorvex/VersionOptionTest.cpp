// quorvex.exe --version: one line with the build's version on standard
// output, exit code 0, and no scan.
#include "commandline/Version.h"
#include "fakes/FakeSystem.h"
#include "programs/quorvex/CommandLine.h"

#include <gtest/gtest.h>

#include <regex>

namespace quorvex {
namespace {

// Checks that --version prints one line and ends with ExitNothingFound, alone or after --scan, so
// it wins over a scan asked for in the same call. Scan text would go to out as well, so the exact
// comparison fails if anything but the version line is written there. The pattern then demands
// three numbers parted by dots, whatever ProgramVersion returns.
TEST(VersionOption, PrintsOneLineAndScansNothing) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--version"}, {"--scan", "--version"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        ParsedCommandLine parsed = ParseCommandLine(args);
        ASSERT_TRUE(parsed.Line) << parsed.Error;
        fakes::FakeSystem sys;
        sys.Files.AddFile("C:\\WINDOWS\\SYSTEM\\tsad.dll");
        std::string out, err;
        Console console{[&](std::string_view t) { out += t; },
                        [&](std::string_view t) { err += t; },
                        [&](std::string_view t) { out += t; }};
        EXPECT_EQ(RunHeadless(*parsed.Line, sys, console), ExitNothingFound);
        EXPECT_EQ(out, "quorvex.exe " + std::string(ProgramVersion()) + "\r\n");
        EXPECT_TRUE(std::regex_match(out, std::regex("quorvex\\.exe [0-9]+\\.[0-9]+\\.[0-9]+\r\n")))
            << out;
        EXPECT_TRUE(err.empty());
    }
}

} // namespace
} // namespace quorvex
