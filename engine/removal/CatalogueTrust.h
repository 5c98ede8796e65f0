#pragma once
// An administrator's catalogue on the running system, trusted as a backup
// is: read through its folder held with every folder above it, so what is
// checked is what is read.
#include "engine/core/SystemServices.h"
#include "engine/rules/CatalogueFile.h"

#include <string>
#include <vector>

namespace quorvex {

// Reads the catalogue at path. forUse (the scan is to apply it): refused
// when anyone but SYSTEM, the Administrators and the running user may change
// the file, or aim a folder on its way (WayProblem); a check only reads it.
CatalogueFile ReadCatalogueFile(FileServices& files, const std::string& path, bool forUse);

// The Rules folder beside the backups, looked in.
struct RulesFolderReading {
    // Its "*.rules" catalogues in the order of their names, each read for
    // use as above; the folder alone, refused, when someone else may aim a
    // folder on its way; none when there is no such folder.
    std::vector<FoundCatalogue> Catalogues;
    // Why it was not looked in: a folder on its way is a link, so nothing
    // behind it is read (and whether a catalogue is there is not known).
    std::string Unreachable;
};
RulesFolderReading ReadRulesFolder(FileServices& files);

} // namespace quorvex
