#include "engine/core/OutputFiles.h"

namespace quorvex {

std::string LinkedFolderMessage(std::string_view file, std::string_view folder) {
    return "Nothing was written to " + std::string(file) + ": the folder " + std::string(folder) +
           " on its way is a link, which may lead anywhere. Name a file in a folder that no "
           "link leads to, or replace the link " +
           std::string(folder) + " with a real folder.";
}

std::string OutputFailureMessage(FileServices& files, const std::string& file) {
    const std::string folder = files.LinkedFolderOnWay(file);
    return folder.empty() ? "Cannot create file " + file : LinkedFolderMessage(file, folder);
}

} // namespace quorvex
