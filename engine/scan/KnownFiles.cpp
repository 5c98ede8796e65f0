#include "engine/scan/KnownFiles.h"

#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"

#include <algorithm>
#include <bit>

namespace quorvex {

namespace {

constexpr std::size_t LongestKnownName =
    std::max_element(
        KnownFiles.begin(), KnownFiles.end(),
        [](const KnownFile& a, const KnownFile& b) { return a.Name.size() < b.Name.size(); })
        ->Name.size();

// The rows by the length of their name: the walk matches every entry of the
// drive, and most entries fail on the length alone.
constexpr std::array<KnownFileRows, LongestKnownName + 1> RowsByLength = [] {
    std::array<KnownFileRows, LongestKnownName + 1> rows{};
    for (std::size_t row = 0; row < KnownFiles.size(); ++row)
        rows[KnownFiles[row].Name.size()] |= KnownFileRows{1} << row;
    return rows;
}();

KnownFileRows RowsNamed(std::string_view name) {
    if (name.size() >= RowsByLength.size())
        return 0;
    KnownFileRows rows = 0;
    for (KnownFileRows candidates = RowsByLength[name.size()]; candidates != 0;
         candidates &= candidates - 1) {
        const int row = std::countr_zero(candidates);
        if (SameTextAscii(name, KnownFiles[static_cast<std::size_t>(row)].Name))
            rows |= KnownFileRows{1} << row;
    }
    return rows;
}

// The names are ASCII; a name with other letters can still be one as
// Windows compares names ("tſad.dll" is TSAD.DLL), once in upper case.
KnownFileRows RowsNamedAnyCase(std::string_view name) {
    return IsAsciiText(name) ? RowsNamed(name) : RowsNamed(UnicodeUpper(name));
}

} // namespace

KnownFileRows MatchKnownFiles(const FindData& entry) {
    return RowsNamedAnyCase(entry.Name) | RowsNamedAnyCase(entry.AlternateName);
}

} // namespace quorvex
