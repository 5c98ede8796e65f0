#pragma once

namespace quorvex {

// Page indexes of the main window's page control.
enum Page {
    PageStart = 0,
    PageScanLog = 1,
    PageFinal = 2,
    PageInfo = 3,
    PageResults = 4,
    PageSettings = 5,
    PageBackups = 6,
    PageBackupItems = 7
};

} // namespace quorvex
