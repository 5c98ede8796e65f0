#pragma once
// The files the programs write for the user (--report, --json, the window's
// "Save report"). None is written through a folder link on its way: a run
// with administrator rights would write wherever the link's maker led it.
#include "engine/core/SystemServices.h"

#include <string>
#include <string_view>

namespace quorvex {

// What the user is told when the folder on the way to file is a link.
std::string LinkedFolderMessage(std::string_view file, std::string_view folder);

// Why file was not written: the link on its way (linkedFolder, when there
// is one), or that it cannot be created, with the system's code where the
// failure's reason has no words of its own ("Cannot create file F: error 5").
std::string OutputFailureMessage(const std::string& file, std::string_view linkedFolder,
                                 const ChangeResult& failure);

} // namespace quorvex
