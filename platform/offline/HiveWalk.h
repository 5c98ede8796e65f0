#pragma once
// A walk over a key of a hive and every key below it, each met once, on a
// stack of its own: a hive is whatever its file says, and a sub-key list
// may lead back to a key met already (the tree would never end) or hold
// one key twice (the tree would double at each level). Either is damage,
// and so is a name that no path can carry, where the walk is for a change
// that names keys by their paths; a value's name hivex cannot convert
// stops such a walk too, since nothing could put that value back.
#include "engine/core/SystemServices.h"
#include "platform/offline/Hive.h"

#include <cstddef>
#include <vector>

namespace quorvex::offline {

enum class WalkPurpose {
    Change,   // a backup and a deletion by path follow: names must fit in a path
    ReadBack, // a hive about to be saved: its structure must hold
};

struct HiveWalk {
    // Every key met, each once, each before the keys below it.
    std::vector<hive_node_h> Keys;
    // None when the walk went through; else the reason it stopped.
    SurvivalReason Problem = SurvivalReason::None;
    bool Whole() const { return Problem == SurvivalReason::None; }
};

// maxKeys: where the walk stops as beyond limits.
HiveWalk WalkKeyTree(Hive& hive, hive_node_h from, WalkPurpose purpose, std::size_t maxKeys);

} // namespace quorvex::offline
