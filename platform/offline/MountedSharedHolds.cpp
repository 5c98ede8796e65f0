#include "platform/offline/MountedSharedHolds.h"

#include "platform/offline/MountedHeldFolder.h"

#include <algorithm>
#include <vector>

namespace quorvex::offline {

MountedSharedHolds::MountedSharedHolds(MountedDrive& drive, MountedSharedHolds*& active)
    : drive_(drive), active_(active), forgotten_(drive.Forgotten()) {
    drive_.ShareOpenFolders(true);
    active_ = this;
}

MountedSharedHolds::~MountedSharedHolds() {
    active_ = nullptr;
    drive_.ShareOpenFolders(false);
}

// A folder the drive keeps open is held as it is, where the drive opened it
// from the very folder held above it (the same identity); any other is
// opened inside the held one.
HeldFolderResult MountedSharedHolds::HoldInside(MountedHeldFolder& above, const std::string& path,
                                                const std::string& name) {
    struct stat from;
    if (const std::optional<MountedDrive::OpenedFolder> open = drive_.OpenFolderAt(path);
        open && FixedStatus(open->Above, from) &&
        above.Identity() == FileIdentity{static_cast<std::uint64_t>(from.st_dev),
                                         static_cast<std::uint64_t>(from.st_ino)})
        return above.HoldOpened(name, UniqueFd(fcntl(open->Folder, F_DUPFD_CLOEXEC, 0)));
    return above.Hold(name);
}

HeldFolderResult MountedSharedHolds::Hold(std::string_view path) {
    // Those handed out stay held; only the next ones open their way again.
    if (drive_.Forgotten() != forgotten_ || kept_.size() >= drive_.SharedLimit()) {
        kept_.clear();
        forgotten_ = drive_.Forgotten();
    }
    // The deepest folder kept on the way, and the names below it.
    std::string folder(path);
    std::vector<std::string> below;
    auto kept = kept_.find(folder);
    while (kept == kept_.end()) {
        const std::size_t slash = folder.rfind('\\');
        if (slash == std::string::npos || slash + 1 == folder.size())
            break; // the drive itself
        below.push_back(folder.substr(slash + 1));
        folder.resize(slash);
        kept = kept_.find(folder);
    }
    // A path no name can be part of is refused as holding it alone refuses it.
    if (!drive_.Parts(path) || std::any_of(below.begin(), below.end(),
                                           [](const std::string& name) { return name.empty(); }))
        return MountedHeldFolder::Hold(drive_, path);
    if (kept == kept_.end()) {
        HeldFolderResult root = MountedHeldFolder::Hold(drive_, folder);
        if (!root.Folder)
            return root;
        kept = kept_.emplace(folder, std::move(root.Folder)).first;
    }
    for (auto name = below.rbegin(); name != below.rend(); ++name) {
        folder += "\\" + *name;
        HeldFolderResult next =
            HoldInside(static_cast<MountedHeldFolder&>(*kept->second), folder, *name);
        if (!next.Folder)
            return next;
        kept = kept_.emplace(folder, std::move(next.Folder)).first;
    }
    return static_cast<const MountedHeldFolder&>(*kept->second).Again();
}

} // namespace quorvex::offline
