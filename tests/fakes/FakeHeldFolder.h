#pragma once
// A folder of the fake file tree held with every folder above it: held
// nodes cannot be moved or removed, as a folder held without sharing delete
// access cannot be renamed or deleted on Windows. Entries are reached
// through the held nodes, never by their path again.
#include "engine/core/SystemServices.h"
#include "fakes/FakeFileSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::fakes {

class FakeHeldFolder : public HeldFolder {
  public:
    // How a node's security reads on this fake system.
    using SecurityOf = std::function<SecurityReading(const FakeNode&)>;

    // Holds the folder at path in tree.
    static HeldFolderResult Hold(FakeFileSystem& tree, std::string_view path, SecurityOf security);
    ~FakeHeldFolder() override;
    FakeHeldFolder(const FakeHeldFolder&) = delete;
    FakeHeldFolder& operator=(const FakeHeldFolder&) = delete;

    const std::vector<Step>& Way() const override { return way_; }
    HeldFolderResult Hold(std::string_view name) override;
    SecurityReading Look(std::string_view name) override;
    std::optional<std::vector<std::string>> Names() override;
    ChangeResult Permit(std::string_view name, std::string_view descriptor) override;
    HeldFileReading Read(std::string_view name, std::size_t limit) override;
    ChangeResult MoveTo(std::string_view name, HeldFolder& target, std::string_view targetName,
                        std::string_view descriptor) override;
    ChangeResult Delete(std::string_view name) override;

  private:
    FakeHeldFolder(std::vector<FakeNode*> nodes, std::vector<Step> way, SecurityOf security);
    // The next folder down from nodes and way, held; or why not.
    static HeldFolderResult HoldNext(std::vector<FakeNode*> nodes, std::vector<Step> way,
                                     FakeNode* next, std::string path, const SecurityOf& security);

    std::vector<FakeNode*> nodes_; // the drive first
    std::vector<Step> way_;
    SecurityOf security_;
};

} // namespace quorvex::fakes
