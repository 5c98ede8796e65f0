#include "platform/offline/Utf16.h"

#include "engine/core/Utf16.h"

#include <algorithm>

namespace quorvex::offline {

std::string Utf16LeToUtf8(const char* data, std::size_t size) {
    std::u16string text = BytesToUtf16(std::string_view(data, size));
    text.resize(std::min(text.size(), text.find(u'\0')));
    return Utf16ToUtf8(text);
}

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text) {
    const std::string bytes = Utf16ToBytes(Utf8ToUtf16(text) + u'\0');
    return {bytes.begin(), bytes.end()};
}

} // namespace quorvex::offline
