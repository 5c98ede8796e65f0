#include "engine/core/WidenedTickCount.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quorvex {
namespace {

using Readings = std::vector<std::pair<std::uint32_t, std::uint64_t>>; // reading, widened

TEST(WidenedTickCount, CountsOnAcrossEveryWrapOfTheReading) {
    const struct {
        const char* Name;
        Readings Steps;
    } cases[] = {
        {"no wrap", {{1000, 1000}, {5000, 5000}, {5000, 5000}}},
        {"first reading late in a wrap", {{0xF0000000u, 0xF0000000u}, {0xF0001000u, 0xF0001000u}}},
        {"one wrap", {{0xFFFFFF00u, 0xFFFFFF00u}, {0x100, 0x100000100ull}}},
        {"two wraps",
         {{0x10, 0x10},
          {0x70000000u, 0x70000000u},
          {0xE0000000u, 0xE0000000u},
          {0x50000000u, 0x150000000ull},
          {0xC0000000u, 0x1C0000000ull},
          {0x30000000u, 0x230000000ull}}},
        // A reading taken before the last one stored steps back and is not
        // kept: it does not count as a wrap.
        {"stale reading",
         {{0xFFFFFF00u, 0xFFFFFF00u},
          {0x200, 0x100000200ull},
          {0xFFFFFFF0u, 0xFFFFFFF0u},
          {0x300, 0x100000300ull}}},
    };
    for (const auto& c : cases) {
        WidenedTickCount count;
        for (auto [reading, widened] : c.Steps)
            EXPECT_EQ(count.Widen(reading), widened) << c.Name << ", reading " << reading;
    }
}

} // namespace
} // namespace quorvex
