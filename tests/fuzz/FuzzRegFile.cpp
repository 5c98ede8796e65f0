// The .reg reader on any bytes a backup folder may hold.
#include "engine/removal/RegFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::string> text = quorvex::DecodeRegFile(bytes))
        quorvex::ParseRegFile(*text);
    quorvex::ParseRegFile(bytes);
    return 0;
}
