#pragma once
// An administrator's catalogue for quorvex-offline, which takes catalogues
// from this machine only, never from the drive it scans.
#include "engine/rules/CatalogueFile.h"

#include <functional>
#include <string_view>

namespace quorvex::offline {

// Reads the catalogue at path through its folder, opened from / without
// following a link, and the file opened in it without following one.
// forUse (the scan is to apply it): refused unless root owns the file and
// every folder on its way and nobody else may write them; a folder where
// others may only add entries of their own (sticky, as /tmp) is fine.
// pauseWhileHeld, when given, runs once the folders are checked, before the
// file is opened.
CatalogueFile ReadHostCatalogue(std::string_view path, bool forUse,
                                const std::function<void()>& pauseWhileHeld = {});

} // namespace quorvex::offline
