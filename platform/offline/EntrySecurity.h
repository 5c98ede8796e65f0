#pragma once
// What the mounted drive keeps of an open entry's Windows security, read
// through the entry itself.
#include "engine/core/SystemServices.h"

#include <sys/stat.h>

namespace quorvex::offline {

// entry: the open file or folder; status: its own (fstat).
SecurityReading EntrySecurity(int entry, const struct stat& status);

} // namespace quorvex::offline
