#pragma once
// The rules the scan applies with no catalogue given: engine/rules/
// builtin.rules, built into the program and read by ReadCatalogue.
#include "engine/rules/Catalogue.h"

#include <string_view>

namespace quorvex {

// The text of builtin.rules, generated at build time from the file.
extern const std::string_view BuiltinRulesText;

inline constexpr std::string_view BuiltinRulesFileName = "builtin.rules";

// Read once, at first use; the build's own tests make sure it reads whole.
const Catalogue& BuiltinCatalogue();

} // namespace quorvex
