#include "offline/support/NtfsImage.h"

#include <cstdlib>

namespace quorvex::offline::fixtures {

namespace {

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

} // namespace

NtfsImage::NtfsImage(std::string mountPoint, int sizeMiB, const std::string& options)
    : mountPoint_(std::move(mountPoint)), image_(folder_.Path() + "/ntfs.img") {
    const bool made =
        Shell("truncate -s " + std::to_string(sizeMiB) + "M '" + image_ + "' && mkntfs -F -q -f '" +
              image_ + "' >/dev/null 2>&1 && mkdir -p '" + mountPoint_ + "'");
    mounted_ = made && Remount(options);
}

NtfsImage::NtfsImage(std::string mountPoint, const NtfsImage& original)
    : mountPoint_(std::move(mountPoint)), image_(folder_.Path() + "/ntfs.img") {
    const bool made = !original.mounted_ && Shell("cp --sparse=always '" + original.image_ + "' '" +
                                                  image_ + "' && mkdir -p '" + mountPoint_ + "'");
    mounted_ = made && Remount("");
}

NtfsImage::~NtfsImage() {
    Unmount();
}

bool NtfsImage::Unmount() {
    if (!mounted_)
        return false;
    Shell("umount '" + mountPoint_ + "'");
    mounted_ = false;
    return true;
}

bool NtfsImage::Remount(const std::string& options) {
    Unmount();
    mounted_ = Shell("ntfs-3g " + options + " '" + image_ + "' '" + mountPoint_ + "' 2>/dev/null");
    return mounted_;
}

} // namespace quorvex::offline::fixtures
