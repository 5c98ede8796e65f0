#pragma once
// Removal of what the checked rows of the result list name, behind the
// progress window: files, registry values and keys, folder trees.
#include "core/ProgramState.h"
#include "core/SystemServices.h"
#include "review/ProgressForm.h"
#include "ui/Form.h"
#include "ui/Gauge.h"
#include "ui/ListView.h"

#include <string_view>

namespace quorvex {

struct RemovalContext {
    const ProgramState& State;
    SystemServices& System;
    const ui::ListView& PTListView1;
    TForm4& Form4;
    const ui::Form& MainWindow; // the progress window stands in its middle
};

// Walks the rows in display order and removes each checked finding by its
// kind; files that exist and resist deletion are reported at the end in one
// message box.
void RemoveSelected(RemovalContext& ctx);

// Deletes a folder with everything in it, never through a folder link, and
// steps the progress bar once when the folder is there.
void DeleteFolder(SystemServices& system, ui::Gauge& progress, std::string_view path);

} // namespace quorvex
