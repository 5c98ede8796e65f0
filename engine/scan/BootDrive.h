#pragma once
#include "engine/scan/ScanContext.h"

namespace quorvex {

// The boot-drive stage's driver: heading, the Windows-folder check,
// the folder walk and known-file examination, and "none" when it found nothing.
void ScanBootDrive(ScanContext& ctx);

// The folders of the Windows directory the rules name (the Aureate caches).
// Returns how many of them exist.
int CheckWindowsFolders(ScanContext& ctx);

// The folder walk of the boot drive and the known-file examination.
void WalkBootDrive(ScanContext& ctx);

} // namespace quorvex
