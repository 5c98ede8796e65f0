#pragma once
// The findings as the result list shows them: a row per finding with its
// type letter, family and content, in the list's order. The removal walks
// rows in that order, whether a list is shown or not.
#include "engine/core/ProgramState.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// Byte-wise comparison with only the ASCII letters folded to upper case: the
// difference of the first differing bytes, else of the lengths.
int CompareTextAscii(std::string_view a, std::string_view b);

// The Type column's letter of a kind; none for any other kind.
std::string TypeLetter(std::uint8_t kind);
// Root, key path and value name joined by "\", each part only when present.
std::string ContentOf(const Finding& finding);

// One row the removal walks: the finding's number in the table, the kind its
// picture shows, and whether it stays checked.
struct RemovalRow {
    int FindingIndex = 0;
    int Kind = 0;
    bool Checked = false;
};

// Every finding checked, in the order the result list first shows them
// (by type letter, the table's order within one letter).
std::vector<RemovalRow> EveryFindingInListOrder(const ProgramState& state);

} // namespace quorvex
