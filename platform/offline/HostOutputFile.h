#pragma once
// The files quorvex-offline writes for the user on this machine (--report,
// --json): never through a link. Each folder from / down to the file's is
// opened without following a link, and the file is written as a new one
// in that open folder, flushed and renamed over the file's name there, so
// a link at that name is replaced, and a folder renamed meanwhile takes the
// file with it rather than lead it elsewhere.
#include "engine/core/ChangeResult.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorvex::offline {

// The first folder on the way to path, below /, that is a symbolic link;
// empty when there is none. A relative path is taken from the working folder.
std::string LinkedFolderOnHostPath(std::string_view path);

// Writes bytes to path as above: done, or the errno that stopped it.
// pauseWhileHeld, when given, runs once the folder is open and the new file
// made, before it is written and renamed.
ChangeResult WriteHostFile(std::string_view path, std::string_view bytes,
                           const std::function<void()>& pauseWhileHeld = {});

} // namespace quorvex::offline
