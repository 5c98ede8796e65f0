#pragma once
// What no catalogue may name: the places, keys, files and processes
// Windows needs to start, to log on and to run. The reader refuses such a
// rule by its line.
#include "engine/rules/Catalogue.h"

#include <optional>
#include <string>

namespace quorvex {

// Why the rule would turn the scan against Windows; nullopt when it would not.
std::optional<std::string> ProtectedPlaceReason(const Rule& rule);

} // namespace quorvex
