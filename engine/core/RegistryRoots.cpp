#include "engine/core/RegistryRoots.h"

#include "engine/core/Text.h"

namespace quorvex {

std::optional<RegRoot> ParseRootKeyName(std::string_view name) {
    for (const RootKeyNames& names : RootKeys)
        if (SameTextAscii(name, names.Name))
            return names.Root;
    return std::nullopt;
}

} // namespace quorvex
