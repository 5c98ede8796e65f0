#pragma once
#include "engine/scan/ScanContext.h"

namespace quorvex {

// The boot-drive stage's driver: heading, the Aureate cache-directory check,
// the folder walk and known-file examination, and "none" when it found nothing.
void ScanBootDrive(ScanContext& ctx);

// The two fixed Aureate cache folders inside the Windows directory. Returns
// how many of them exist.
int CheckAureateCacheDirectories(ScanContext& ctx);

// The folder walk of the boot drive and the known-file examination.
void WalkBootDrive(ScanContext& ctx);

} // namespace quorvex
