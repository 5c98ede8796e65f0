/*
 * Checks that a failed ChangeResult can't be mistaken for success and that its text tells why the
 * change failed. Compile-time checks guard how one is built. The tests then cover the truth value,
 * the stored reason and code, and the wording.
 */
#include "engine/core/ChangeResult.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <type_traits>

namespace quorvex {
namespace {

// No bare true or false, and no reason alone, stands in for a result.
static_assert(!std::is_constructible_v<ChangeResult, bool>);
static_assert(!std::is_convertible_v<SurvivalReason, ChangeResult>);
// Without a default, a result can't exist before the code has said how the change went.
static_assert(!std::is_default_constructible_v<ChangeResult>);

TEST(ChangeResult, AFailureNeverReadsAsDone) {
    EXPECT_TRUE(ChangeResult::Done());
    EXPECT_EQ(ChangeResult::Done().Reason(), SurvivalReason::None);
    // None is the reason Done carries, so a failure given None is stored as Other and keeps its
    // code.
    const ChangeResult unnamed = ChangeResult::Failed(SurvivalReason::None, SystemError::Win32(5));
    EXPECT_FALSE(unnamed);
    EXPECT_EQ(unnamed.Reason(), SurvivalReason::Other);
    EXPECT_EQ(unnamed.Code(), SystemError::Win32(5));
    EXPECT_NE(SystemError::Win32(5), SystemError::Errno(5)) << "the same number, told apart";
}

// Only a reason without words of its own says the system's code; every other
// reason reads as it always has.
TEST(ChangeResult, TheReasonOtherSaysTheSystemsCode) {
    // Under Other, Win32 codes show as a bare number, while errno codes add the system's words, as
    // in "error 5 (Input/output error)". An empty SystemError adds nothing.
    struct Case {
        SurvivalReason Reason;
        SystemError Code;
        const char* Text;
    } cases[] = {
        {SurvivalReason::Other, SystemError::Win32(1234), "not removed: error 1234"},
        {SurvivalReason::Other, SystemError::Errno(EIO),
         "not removed: error 5 (Input/output error)"},
        {SurvivalReason::Other, {}, "not removed"},
        {SurvivalReason::AccessDenied, SystemError::Win32(5), "access denied"},
        {SurvivalReason::AccessDenied, SystemError::Errno(EACCES), "access denied"},
        {SurvivalReason::InUse, SystemError::Win32(32), "in use"},
        {SurvivalReason::DiskFull, SystemError::Errno(ENOSPC),
         "could not be saved: the disk is full"},
        {SurvivalReason::NotSaved, SystemError::Win32(29), "could not be saved"},
        {SurvivalReason::PathTooLong, SystemError::Win32(206), "path too long for this system"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeResult::Failed(c.Reason, c.Code).Text(), c.Text) << c.Text;
        // The free function must agree with the member on each row.
        EXPECT_EQ(SurvivalReasonText(c.Reason, c.Code), c.Text) << c.Text;
    }
}

} // namespace
} // namespace quorvex
