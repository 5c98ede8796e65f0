#pragma once
// An administrator's catalogue on the running system, trusted as a backup
// is: read through its folder held with every folder above it, so what is
// checked is what is read.
#include "engine/core/SystemServices.h"
#include "engine/rules/CatalogueFile.h"

#include <string>

namespace quorvex {

// Reads the catalogue at path. forUse (the scan is to apply it): refused
// when anyone but SYSTEM, the Administrators and the running user may change
// the file, or aim a folder on its way (WayProblem); a check only reads it.
CatalogueFile ReadCatalogueFile(FileServices& files, const std::string& path, bool forUse);

} // namespace quorvex
