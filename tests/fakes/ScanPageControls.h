#pragma once
// The controls of the scan log page that the stages drive, without a window:
// a base for the fixtures of stage tests.
#include "scan/ScanContext.h"

namespace quorvex::fakes {

struct ScanPageControls {
    ui::RichLog log{nullptr, "Flatmemo1"};
    ui::ShadowLabel label2{nullptr, "label2"};
    ui::Gauge gau1{nullptr, "gau1"};
    ui::Label Label17{nullptr, "Label17"};

    ScanControls Controls() { return {log, label2, gau1, Label17}; }
};

} // namespace quorvex::fakes
