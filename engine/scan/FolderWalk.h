#pragma once
// The folder walk of the boot drive.
#include "engine/scan/KnownFiles.h"
#include "engine/scan/ScanContext.h"

#include <string_view>

namespace quorvex {

// Walks everything below folder (with or without a trailing backslash),
// depth first, sub-folders in listing order. Each sub-folder is entered in
// FolderList after its own sub-tree, then given the cache-folder test; the
// progress bar steps once per folder listed, after the listing's first
// entry. A folder that cannot be listed contributes nothing. Entries with
// the reparse-point attribute (folder links) are not walked, listed or
// tested, so a link never leads the walk outside the drive or round a loop.
//
// Returns, for every sub-folder, its entries that answer to a known file
// name, so that the examination needs no lookup of its own.
KnownFilesByFolder WalkFolderTree(ScanContext& ctx, std::string_view folder);

} // namespace quorvex
