#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace quorvex {

// Kind codes of a finding.
enum : std::uint8_t {
    KindFile = 0,
    KindRegistry = 1,
    KindProcess = 2,
    KindFolder = 3,
    KindEmpty = 9,
};

// One finding.
struct Finding {
    std::uint8_t Kind = KindEmpty;
    std::string Family;
    std::string RootKey;
    std::string ItemPath;
    std::string ValueName;
    std::string Rule = {}; // the id of the catalogue rule that found it
};

// Entry 0 is never written; findings occupy entries 1 to FindingCount.
constexpr int MaxFindings = 512;
using FindingsTable = std::array<Finding, MaxFindings + 1>;

} // namespace quorvex
