#pragma once
// What one removal or one restore holds of the mounted drive for all its
// changes (ShareHeldFolders): the folders every lookup reached stay open,
// and each folder held is kept with the folders above it, so that the next
// folder held below one of them opens only what lies below it. A folder
// moved or deleted lets go of all (MountedDrive::ForgetOpenFolders): a path
// through a kept folder still reaches what was checked. As many are kept as
// the drive keeps open folders; then all are let go and kept anew.
#include "engine/core/SystemServices.h"
#include "platform/offline/MountedDrive.h"
#include "platform/offline/MountedHeldFolder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quorvex::offline {

class MountedSharedHolds : public SharedFolderHolds {
  public:
    // active points at this object while it lives.
    MountedSharedHolds(MountedDrive& drive, MountedSharedHolds*& active);
    ~MountedSharedHolds() override;
    MountedSharedHolds(const MountedSharedHolds&) = delete;
    MountedSharedHolds& operator=(const MountedSharedHolds&) = delete;

    // As MountedHeldFolder::Hold, from the deepest folder kept on the way.
    HeldFolderResult Hold(std::string_view path);

  private:
    HeldFolderResult HoldInside(MountedHeldFolder& above, const std::string& path,
                                const std::string& name);

    MountedDrive& drive_;
    MountedSharedHolds*& active_;
    std::map<std::string, std::unique_ptr<HeldFolder>> kept_; // by path, as asked
    std::uint64_t forgotten_;
};

} // namespace quorvex::offline
