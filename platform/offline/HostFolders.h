#pragma once
// A folder on this machine opened name by name from /, never through a
// link: what is then made or read in it stays in that folder, whatever is
// renamed meanwhile.
#include "platform/offline/OpenFile.h"

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvex::offline {

struct OpenedFolder {
    UniqueFd Folder;
    std::string Leaf;         // the file's name in it
    std::string LinkedFolder; // the folder that is a link, when that stopped the walk
    int Error = 0;            // the errno that stopped it
    // Each folder opened, / first, as its held descriptor tells it.
    struct Step {
        std::string Path;
        struct stat Status;
    };
    std::vector<Step> Way;
};

// The folder that holds path; a relative path is taken from the working
// folder.
OpenedFolder OpenFolderOf(std::string_view path);

} // namespace quorvex::offline
