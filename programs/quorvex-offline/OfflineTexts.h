#pragma once
// quorvex-offline's words about a removal: its own restore command, with the
// backup's and the mount point's paths on this machine, and what to do about
// items still on a drive that is not running.
#include "engine/removal/RemovalTexts.h"
#include "platform/offline/Installation.h"

namespace quorvex::offline {

RemovalTexts OfflineRemovalTexts(Installation& installation);

} // namespace quorvex::offline
