#pragma once
// Administrators' catalogues from a command line: each --rules file added
// to the built-in rules for the scan, and --check-rules.
#include "commandline/Console.h"
#include "engine/rules/CatalogueFile.h"
#include "engine/rules/CombinedCatalogue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// How a program reads a catalogue file; forUse: the scan is to apply it,
// so one that others may change is refused.
using CatalogueFileReader = std::function<CatalogueFile(const std::string& path, bool forUse)>;

// What a catalogue, added to the built-in rules, holds per family and kind
// on standard output (exit 0); or why it cannot be read, or each error as
// FILE:LINE: reason, on standard error (exit 2). Changes nothing.
int CheckRulesTo(const std::string& path, const CatalogueFileReader& read,
                 std::string_view refusalPrefix, Console& console);

// Adds each file to rules in order; false once one is not used, said on
// standard error, with nothing of it added.
bool AddRulesFiles(CombinedCatalogue& rules, const std::vector<std::string>& files,
                   const CatalogueFileReader& read, std::string_view refusalPrefix,
                   Console& console);

} // namespace quorvex
