#pragma once
// What every scan stage works with: the program state, the system services
// and the controls of the scan log page that the stages drive.
#include "core/ProgramState.h"
#include "core/ScanLog.h"
#include "core/SystemServices.h"
#include "ui/Gauge.h"
#include "ui/Label.h"
#include "ui/RichLog.h"

namespace quorvex {

struct ScanControls {
    ui::RichLog& Flatmemo1; // the scan log
    ui::ShadowLabel& label2; // status text
    ui::Gauge& gau1;         // progress bar
    ui::Label& Label17;      // "Please hold on..."
};

struct ScanContext {
    ProgramState& State;
    SystemServices& System;
    ScanControls Controls;

    void LogLine(std::uint8_t style, std::string_view text) {
        quorvex::LogLine(Controls.Flatmemo1, style, text);
    }
    bool AddSpyware(std::uint8_t family, std::uint8_t kind, std::string_view rootKey,
                    std::string_view itemPath, std::string_view valueName) {
        return quorvex::AddSpyware(State, Controls.Flatmemo1, family, kind, rootKey, itemPath,
                                   valueName);
    }
};

} // namespace quorvex
