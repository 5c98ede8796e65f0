// The manifest reader on any text a backup folder may hold.
#include "engine/removal/Backup.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvex::ParseManifest(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
