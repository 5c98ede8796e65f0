#include "engine/core/PendingRenames.h"

#include "engine/core/UnicodeCase.h"
#include "engine/core/Utf16.h"

#include <vector>

namespace quorvex {

std::optional<std::string> WithoutDeletionOf(std::string_view list, std::string_view source) {
    if (list.size() % 2 != 0)
        return std::nullopt;
    const std::u16string units = BytesToUtf16(list);
    // A deletion's target is an empty string, so the list cannot end at the
    // first empty one: every string is cut at its terminator.
    std::vector<std::u16string_view> strings;
    std::size_t start = 0;
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i] == u'\0') {
            strings.push_back(std::u16string_view(units).substr(start, i - start));
            start = i + 1;
        }
    if (start != units.size())
        return std::nullopt; // a string without its terminator
    // The empty string that ends the list, where the writer added one.
    if (strings.size() % 2 != 0) {
        if (!strings.back().empty())
            return std::nullopt;
        strings.pop_back();
    }
    std::u16string kept;
    bool tookOut = false;
    for (std::size_t i = 0; i < strings.size(); i += 2) {
        const bool deletesSource =
            strings[i + 1].empty() && SameTextUnicode(Utf16ToUtf8(strings[i]), source);
        tookOut = tookOut || deletesSource;
        if (deletesSource)
            continue;
        kept.append(strings[i]).push_back(u'\0');
        kept.append(strings[i + 1]).push_back(u'\0');
    }
    if (!tookOut)
        return std::string(list); // as its writer wrote it
    if (kept.empty())
        return std::string();
    kept.push_back(u'\0');
    return Utf16ToBytes(kept);
}

} // namespace quorvex
