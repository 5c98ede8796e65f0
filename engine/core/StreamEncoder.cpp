#include "engine/core/StreamEncoder.h"

namespace quorvex {

std::string StreamEncoder::Encode(std::string_view text) {
    if (!utf8_) {
        if (std::optional<std::string> ansi = toAnsi_(text))
            return std::move(*ansi);
        utf8_ = true;
    }
    return std::string(text);
}

} // namespace quorvex
