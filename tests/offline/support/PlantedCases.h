#pragma once
// The two planted installations as parameters of a test, and a whole text
// compared with its expected file (kept beside the test program as
// NAME.actual when they differ).
#include "offline/support/OfflineRun.h"
#include "offline/support/PlantedInstallations.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvex::offline::fixtures {

struct PlantedCase {
    const char* Name; // "xp", "windows10": the expected files' first word
    WindowsKind Kind;
    void (*Plant)(FixtureInstallation&, const std::string&);
};

inline auto PlantedCases() {
    return ::testing::Values(PlantedCase{"xp", WindowsKind::Xp, PlantWindowsXp},
                             PlantedCase{"windows10", WindowsKind::Windows10, PlantWindows10});
}

inline std::string PlantedCaseName(const ::testing::TestParamInfo<PlantedCase>& info) {
    return info.param.Name;
}

inline void ExpectText(const std::string& expectedFile, const std::string& actual,
                       const std::string& root) {
    const std::string expected = ExpectedText(expectedFile, root);
    EXPECT_EQ(actual, expected) << expectedFile;
    if (actual != expected)
        KeepActual(expectedFile, actual, root);
}

} // namespace quorvex::offline::fixtures
