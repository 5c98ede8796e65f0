#include "engine/rules/BuiltinCatalogue.h"

#include <cstdio>
#include <cstdlib>

namespace quorvex {

const Catalogue& BuiltinCatalogue() {
    static const Catalogue catalogue = [] {
        CatalogueReading reading = ReadCatalogue(BuiltinRulesText, BuiltinRulesFileName);
        if (!reading.Errors.empty()) {
            // Only a broken build gets here: the unit tests read the same text.
            for (const std::string& error : reading.Errors)
                std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        return std::move(reading.Read);
    }();
    return catalogue;
}

} // namespace quorvex
