#pragma once
// New files and folders of an open folder, made under a name of their own
// beside their final one and given their security descriptor there: on a
// drive that keeps Windows permissions nothing gets its final name while
// others may still change it (ntfs-3g gives every new entry Everyone full
// control until its descriptor is set), so a kill at any moment leaves no
// such entry under a name the program trusts. The final rename is the
// caller's; a kill before it leaves an entry whose name ends in
// ".quorvex-" and six letters or digits, which nothing trusts.
#include "platform/offline/Errno.h"
#include "platform/offline/OpenFile.h"

#include <optional>
#include <string>

namespace quorvex::offline {

struct NewEntry {
    UniqueFd Fd;      // open for reading and writing (a file) or as a folder
    std::string Name; // its name of its own, in the folder
};

// A new empty file beside name, with what the folder hands down.
OrErrno<NewEntry> CreateNewFile(int folder, const std::string& name);
// A new empty folder beside name, with this descriptor, or else with what
// the folder hands down.
OrErrno<NewEntry> CreateNewFolder(int folder, const std::string& name,
                                  const std::optional<std::string>& descriptor);

} // namespace quorvex::offline
