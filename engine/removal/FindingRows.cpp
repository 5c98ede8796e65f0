#include "engine/removal/FindingRows.h"

#include "engine/core/Text.h"

#include <algorithm>

namespace quorvex {

namespace {

// Compared as bytes, so that letters sort before anything above 0x7F.
unsigned char FoldAscii(char c) {
    return static_cast<unsigned char>(UpperAscii(c));
}

} // namespace

int CompareTextAscii(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = FoldAscii(a[i]) - FoldAscii(b[i]);
        if (difference != 0)
            return difference;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::string TypeLetter(std::uint8_t kind) {
    switch (kind) {
    case KindFile:
        return std::string(1, 'F');
    case KindRegistry:
        return std::string(1, 'R');
    case KindProcess:
        return std::string(1, 'M');
    case KindFolder:
        return std::string(1, 'D');
    default:
        return {};
    }
}

std::string ContentOf(const Finding& finding) {
    std::string content = finding.RootKey;
    if (!finding.RootKey.empty())
        content += '\\';
    content += finding.ItemPath;
    if (!finding.ValueName.empty())
        content += '\\';
    content += finding.ValueName;
    return content;
}

std::vector<RemovalRow> EveryFindingInListOrder(const ProgramState& state) {
    std::vector<RemovalRow> rows;
    for (int index = 1; index <= MaxFindings; ++index) {
        const Finding& finding = state.Findings[static_cast<std::size_t>(index)];
        if (finding.Kind > 4) // an empty slot ends the findings
            break;
        rows.push_back({index, finding.Kind, true});
    }
    // The list sorts by its first column, keeping the order of equal rows.
    std::stable_sort(rows.begin(), rows.end(), [&state](const RemovalRow& a, const RemovalRow& b) {
        return CompareTextAscii(
                   TypeLetter(state.Findings[static_cast<std::size_t>(a.FindingIndex)].Kind),
                   TypeLetter(state.Findings[static_cast<std::size_t>(b.FindingIndex)].Kind)) < 0;
    });
    return rows;
}

} // namespace quorvex
