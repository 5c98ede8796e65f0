#include "engine/core/OutputFiles.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// A file not written names the link that stopped it, or says it cannot be
// created, with the system's code only where the reason has no words.
TEST(OutputFiles, AFailureSaysTheLinkOrTheSystemsCode) {
    const std::string file = "C:\\Reports\\scan.txt";
    struct Case {
        std::string_view LinkedFolder;
        ChangeResult Failure;
        std::string Message;
    } cases[] = {
        {"", ChangeResult::Failed(SurvivalReason::Other, SystemError::Win32(1392)),
         "Cannot create file C:\\Reports\\scan.txt: error 1392"},
        {"", ChangeResult::Failed(SurvivalReason::Other),
         "Cannot create file C:\\Reports\\scan.txt"},
        {"", ChangeResult::Failed(SurvivalReason::AccessDenied, SystemError::Win32(5)),
         "Cannot create file C:\\Reports\\scan.txt"},
        {"C:\\Reports", ChangeResult::Failed(SurvivalReason::Other, SystemError::Win32(3)),
         LinkedFolderMessage(file, "C:\\Reports")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputFailureMessage(file, c.LinkedFolder, c.Failure), c.Message) << c.Message;
}

} // namespace
} // namespace quorvex
