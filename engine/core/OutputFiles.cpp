#include "engine/core/OutputFiles.h"

namespace quorvex {

std::string LinkedFolderMessage(std::string_view file, std::string_view folder) {
    return "Nothing was written to " + std::string(file) + ": the folder " + std::string(folder) +
           " on its way is a link, which may lead anywhere. Name a file in a folder that no "
           "link leads to, or replace the link " +
           std::string(folder) + " with a real folder.";
}

std::string OutputFailureMessage(const std::string& file, std::string_view linkedFolder,
                                 const ChangeResult& failure) {
    if (!linkedFolder.empty())
        return LinkedFolderMessage(file, linkedFolder);
    std::string message = "Cannot create file " + file;
    if (failure.Reason() == SurvivalReason::Other && failure.Code().From != SystemError::Kind::None)
        message += ": " + SystemErrorText(failure.Code());
    return message;
}

} // namespace quorvex
