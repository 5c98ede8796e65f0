#include "commandline/ArgumentReader.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Args = std::vector<std::string>;

// What one reading took, in order, as "name=value" and "@positional".
struct Reading {
    std::optional<std::string> Error;
    Args Taken;
};

Reading Read(const Args& args, bool positionals) {
    Reading reading;
    auto note = [&reading](std::string text) { reading.Taken.push_back(std::move(text)); };
    using Option = ArgumentOption;
    const std::vector<Option> options = {
        Option::Flag({"--quiet", "-q"}, [&] { note("quiet"); }),
        Option::WithValue("--report", "--report needs a file name",
                          [&](const std::string& file) { note("report=" + file); }),
        Option::WithValueIfGiven("--restore",
                                 [&](const std::string& folder) { note("restore=" + folder); }),
    };
    auto positional = [&](const std::string& arg) { note("@" + arg); };
    reading.Error =
        positionals ? ReadArguments(args, options, positional) : ReadArguments(args, options);
    return reading;
}

TEST(ArgumentReader, TakesOptionsInOrderAndStopsAtTheFirstError) {
    struct Case {
        Args Arguments;
        bool Positionals;
        std::optional<std::string> Error;
        Args Taken;
    } cases[] = {
        {{"-q", "--report", "r.txt", "--quiet"}, false, {}, {"quiet", "report=r.txt", "quiet"}},
        {{"--report", "--quiet"}, false, {}, {"report=--quiet"}},
        {{"--quiet", "--report"}, false, "--report needs a file name", {"quiet"}},
        {{"--report", "", "--quiet"}, false, "--report needs a file name", {}},
        {{"--restore"}, false, {}, {"restore="}},
        {{"--restore", "--quiet"}, false, {}, {"restore=", "quiet"}},
        {{"--restore", "-q"}, false, {}, {"restore=", "quiet"}},
        {{"--restore", "-x"}, false, {}, {"restore=-x"}},
        {{"--restore", "B", "C"}, true, {}, {"restore=B", "@C"}},
        {{"C", "--fast", "--quiet"}, true, "unknown argument: --fast", {"@C"}},
        {{"-"}, true, "unknown argument: -", {}},
        {{"C"}, false, "unknown argument: C", {}},
        {{"--Quiet"}, false, "unknown argument: --Quiet", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Arguments));
        const Reading reading = Read(c.Arguments, c.Positionals);
        EXPECT_EQ(reading.Error, c.Error);
        EXPECT_EQ(reading.Taken, c.Taken);
    }
}

} // namespace
} // namespace quorvex
