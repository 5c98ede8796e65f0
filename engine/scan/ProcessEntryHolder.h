#pragma once
#include "engine/core/SystemServices.h"

namespace quorvex {

// Holds a copy of one process entry for the length of its turn in the walk.
class ProcessEntryHolder {
  public:
    explicit ProcessEntryHolder(const ProcessEntry& entry) : Entry(entry) {}
    void SetEntry(const ProcessEntry& entry) { Entry = entry; }
    ProcessEntry GetEntry() const { return Entry; }

  private:
    ProcessEntry Entry;
};

} // namespace quorvex
