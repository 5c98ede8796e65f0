#pragma once
// Administrators' catalogues from a command line: those a scan adds to the
// built-in rules, and --check-rules.
#include "commandline/Console.h"
#include "engine/rules/CatalogueFile.h"
#include "engine/rules/CombinedCatalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// What the catalogue file, added to the built-in rules, holds per family
// and kind on standard output (exit 0); or why it cannot be read, or each
// error as FILE:LINE: reason, on standard error (exit 2). Changes nothing.
int CheckRulesTo(const std::string& path, const CatalogueFile& file, std::string_view refusalPrefix,
                 Console& console);

// Adds each catalogue to rules in order; false once one is not used, said
// on standard error, with nothing of it added.
bool AddCatalogues(CombinedCatalogue& rules, const std::vector<FoundCatalogue>& catalogues,
                   std::string_view refusalPrefix, Console& console);

} // namespace quorvex
