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

// Why file was not written: the link on its way, or that it cannot be
// created.
std::string OutputFailureMessage(FileServices& files, const std::string& file);

} // namespace quorvex
