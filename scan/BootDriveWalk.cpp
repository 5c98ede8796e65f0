#include "scan/BootDrive.h"

namespace quorvex {

// Filled in by the boot-drive work.
void CheckAureateCacheDirectories(ScanContext&) {}
void malfunction(ScanContext&) {}

} // namespace quorvex
