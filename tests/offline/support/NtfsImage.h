#pragma once
// An NTFS image made with mkntfs in a folder of its own and mounted with
// ntfs-3g at a given folder (made here) for the life of the object. Mounting
// needs root and FUSE: where either is missing, Mounted() is false and the
// test skips.
#include "offline/support/TempFolder.h"

#include <string>

namespace quorvex::offline::fixtures {

class NtfsImage {
  public:
    // sizeMiB: the image's size; options: added to ntfs-3g's command line.
    explicit NtfsImage(std::string mountPoint, int sizeMiB = 64, const std::string& options = "");
    // A copy of an image that is not mounted: one state planted once, for
    // many runs that each start from it.
    NtfsImage(std::string mountPoint, const NtfsImage& original);
    ~NtfsImage();
    NtfsImage(const NtfsImage&) = delete;
    NtfsImage& operator=(const NtfsImage&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Root() const { return mountPoint_; }
    // Mounted again, with other options; false when that failed.
    bool Remount(const std::string& options);
    // Unmounted, so that its file may be copied; false when it was not mounted.
    bool Unmount();

  private:
    TempFolder folder_;
    std::string mountPoint_;
    std::string image_;
    bool mounted_ = false;
};

} // namespace quorvex::offline::fixtures
