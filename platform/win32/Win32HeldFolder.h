#pragma once
// A folder held with every folder above it (HeldFolder on Windows): the
// drive root opened by its path, each folder below it opened inside its
// held parent, none a link, all held without sharing delete access until
// the object goes. Entries inside are opened inside the held folder.
#include "engine/core/SystemServices.h"
#include "platform/win32/Handles.h"

#include <string>
#include <vector>

namespace quorvex::win32 {

class Win32HeldFolder : public HeldFolder {
  public:
    // path in the long form ("\\?\C:\...").
    static HeldFolderResult Hold(std::wstring_view path);

    const std::vector<Step>& Way() const override { return way_; }
    HeldFolderResult Hold(std::string_view name) override;
    SecurityReading Look(std::string_view name) override;
    std::optional<std::vector<std::string>> Names() override;
    ChangeResult Permit(std::string_view name, std::string_view descriptor) override;
    HeldFileReading Read(std::string_view name, std::size_t limit) override;
    ChangeResult MoveTo(std::string_view name, HeldFolder& target, std::string_view targetName,
                        std::string_view descriptor) override;

  private:
    Win32HeldFolder() = default;
    HANDLE Innermost() const { return handles_.back().Get(); }
    // An entry inside opened for a change with this access and
    // FILE_READ_ATTRIBUTES, and its attributes; never a link
    // (LinkNotRemovable).
    ChangeResult OpenToChange(std::wstring_view name, DWORD access, FileHandle& entry,
                              DWORD& attributes) const;
    // Adds a folder opened (and to be checked) as the next one down.
    HeldFolderResult Add(FileHandle folder, std::wstring longPath, DWORD openError) &&;

    std::vector<FileHandle> handles_; // the drive root first
    std::vector<std::wstring> longPaths_;
    std::vector<Step> way_;
};

} // namespace quorvex::win32
