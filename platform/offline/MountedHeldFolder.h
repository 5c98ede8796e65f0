#pragma once
// A folder of the mounted drive held open with every folder above it, each
// opened from its open parent without following a link. A descriptor keeps
// its folder whatever is renamed meanwhile: what is read, moved or checked
// through it is the folder that was checked, even when someone exchanges
// the names on the disk. A folder held inside another shares the
// descriptors of the folders above it, and reads the security of a step on
// its way only when the way is first asked for.
#include "engine/core/SystemServices.h"
#include "platform/offline/MountedDrive.h"
#include "platform/offline/OpenFile.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvex::offline {

class MountedHeldFolder : public HeldFolder {
  public:
    static HeldFolderResult Hold(MountedDrive& drive, std::string_view path);

    const std::vector<Step>& Way() const override;
    // The same folder, held once more through the same descriptors.
    HeldFolderResult Again() const;
    // The folder's own identity, read when it was held.
    const FileIdentity& Identity() const { return way_.back().Identity; }
    // A folder inside, opened from this very folder already (one the drive
    // keeps open), held as Hold holds it without opening it again.
    HeldFolderResult HoldOpened(std::string_view name, UniqueFd folder);
    HeldFolderResult Hold(std::string_view name) override;
    SecurityReading Look(std::string_view name) override;
    std::optional<std::vector<std::string>> Names() override;
    ChangeResult Permit(std::string_view name, std::string_view descriptor) override;
    HeldFileReading Read(std::string_view name, std::size_t limit) override;
    ChangeResult MoveTo(std::string_view name, HeldFolder& target, std::string_view targetName,
                        std::string_view descriptor) override;
    ChangeResult Delete(std::string_view name) override;

  private:
    using Folders = std::vector<std::shared_ptr<const UniqueFd>>;
    MountedHeldFolder(MountedDrive& drive, Folders folders, std::vector<Step> way,
                      std::size_t secured)
        : drive_(drive), folders_(std::move(folders)), way_(std::move(way)), secured_(secured) {}
    int Innermost() const { return folders_.back()->Get(); }
    // The folder opened inside, as the step at path: checked and held.
    HeldFolderResult Adopt(std::string path, UniqueFd folder);

    MountedDrive& drive_;
    Folders folders_; // the drive's own folder first
    mutable std::vector<Step> way_;
    mutable std::size_t secured_; // the steps whose security is read
};

} // namespace quorvex::offline
