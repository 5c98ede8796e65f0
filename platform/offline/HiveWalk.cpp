#include "platform/offline/HiveWalk.h"

#include "engine/core/RegistryLimits.h"
#include "engine/core/Utf16.h"

#include <unordered_set>

namespace quorvex::offline {

namespace {

struct Met {
    hive_node_h Node;
    std::size_t Depth;
};

class Walker {
  public:
    Walker(Hive& hive, WalkPurpose purpose, std::size_t maxKeys)
        : hive_(hive), purpose_(purpose), maxKeys_(maxKeys) {}

    HiveWalk Walk(hive_node_h from) {
        met_.push_back({from, 0});
        seen_.insert(from);
        // Each key is taken in the order met: parents before their keys.
        for (std::size_t at = 0; at < met_.size(); ++at)
            if (!Enter(at))
                break;
        for (const Met& key : met_)
            walk_.Keys.push_back(key.Node);
        return std::move(walk_);
    }

  private:
    bool Stop(SurvivalReason reason) {
        walk_.Problem = reason;
        return false;
    }

    bool Enter(std::size_t at) {
        const Met key = met_[at];
        if (purpose_ == WalkPurpose::ReadBack && !hive_.ValuesReadable(key.Node))
            return Stop(SurvivalReason::DamagedHive);
        if (purpose_ == WalkPurpose::Change && !hive_.ValueNamesReadable(key.Node))
            return Stop(SurvivalReason::NameNotSavable);
        const std::size_t count = hive_.SubKeyCount(key.Node);
        if (count == 0)
            return true;
        if (count > MaxSubKeys || key.Depth + 1 >= MaxKeyDepth)
            return Stop(SurvivalReason::BeyondLimits);
        for (hive_node_h child : hive_.Children(key.Node)) {
            const std::string name = hive_.KeyName(child);
            if (!seen_.insert(child).second)
                return Stop(SurvivalReason::DamagedHive);
            if (Utf8ToUtf16(name).size() > MaxKeyNameUnits || met_.size() == maxKeys_)
                return Stop(SurvivalReason::BeyondLimits);
            if (purpose_ == WalkPurpose::Change && !KeyNameFitsPath(name))
                return Stop(SurvivalReason::DamagedHive);
            met_.push_back({child, key.Depth + 1});
        }
        return true;
    }

    Hive& hive_;
    WalkPurpose purpose_;
    std::size_t maxKeys_;
    std::vector<Met> met_;
    std::unordered_set<hive_node_h> seen_;
    HiveWalk walk_;
};

} // namespace

HiveWalk WalkKeyTree(Hive& hive, hive_node_h from, WalkPurpose purpose, std::size_t maxKeys) {
    return Walker(hive, purpose, maxKeys).Walk(from);
}

} // namespace quorvex::offline
