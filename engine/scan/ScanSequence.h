#pragma once
// The whole scan, as every program runs it: memory, the registry in one or
// more parts, the boot drive, then the summary.
#include "engine/scan/ScanContext.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvex {

// One part of the registry the registry stage scans: a running Windows has
// one; an installation on a mounted drive has the machine's and one for
// each user profile.
struct RegistryPart {
    std::string Line;            // under the stage's heading; empty for none
    bool HoldsUserId = true;     // an Aureate user id found here is the one
    std::function<void()> Enter; // makes this part the registry the stage reads
    // After the stage: the number of the first finding it may have added.
    std::function<void(int firstFinding)> Leave;
};

// Starts from an empty findings table. The summary names the first user id
// found in the parts that hold one.
void ScanSystem(ScanContext& ctx, const std::vector<RegistryPart>& parts);

} // namespace quorvex
