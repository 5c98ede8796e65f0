#pragma once
// The known-file examination of the boot drive's folders.
#include "engine/scan/KnownFiles.h"
#include "engine/scan/ScanContext.h"

namespace quorvex {

// Goes through FolderList in order (its size taken once): steps the progress
// bar, reports the folder's known files in catalogue order, then ends when
// StopRequested is set, else lets pending messages through. known is what the
// folder walk kept of each folder's listing.
void ExamineKnownFiles(ScanContext& ctx, const KnownFilesByFolder& known);

} // namespace quorvex
