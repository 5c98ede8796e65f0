// The descriptor parser on any bytes a drive holds, and the writer on what
// it read: a descriptor of entries the writer writes whole parses back the
// same, owner and group included.
#include "engine/core/SecurityDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvex;
    std::optional<SecurityDescriptor> read =
        ParseSecurityDescriptor(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read)
        return 0;
    std::erase_if(read->Dacl, [](const AccessEntry& entry) { return !WritesWhole(entry); });
    if (ParseSecurityDescriptor(FormatSecurityDescriptor(*read)) != read)
        std::abort();
    return 0;
}
