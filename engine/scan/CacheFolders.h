#pragma once
// Folders the families keep their advertisements and collected data in.
#include "engine/scan/ScanContext.h"

#include <string_view>

namespace quorvex {

// The cache-folder test of the folder walk: a sub-folder named like a
// family's cache (letter case aside) is entered in CacheFolderList, recorded
// and logged. parent ends in a backslash; name is as the listing gave it.
void TestCacheFolder(ScanContext& ctx, std::string_view parent, std::string_view name);

} // namespace quorvex
