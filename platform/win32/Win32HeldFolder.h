#pragma once
// A folder held with every folder above it (HeldFolder on Windows): the
// drive root opened by its path, each folder below it opened inside its
// held parent, none a link, all held without sharing delete access until
// the object goes. Entries inside are opened inside the held folder.
#include "engine/core/SystemServices.h"
#include "platform/win32/Handles.h"

#include "platform/win32/HeldFolders.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::win32 {

class Win32HeldFolder : public HeldFolder {
  public:
    // path in the long form ("\\?\C:\...").
    static HeldFolderResult Hold(std::wstring_view path);

    // Each folder's identity and security are read, through its held handle,
    // when first asked (measured, Wine 8: an identity costs 0.23 ms).
    const std::vector<Step>& Way() const override;
    HeldFolderResult Hold(std::string_view name) override;
    SecurityReading Look(std::string_view name) override;
    std::optional<std::vector<std::string>> Names() override;
    ChangeResult Permit(std::string_view name, std::string_view descriptor) override;
    HeldFileReading Read(std::string_view name, std::size_t limit) override;
    ChangeResult MoveTo(std::string_view name, HeldFolder& target, std::string_view targetName,
                        std::string_view descriptor) override;
    ChangeResult Delete(std::string_view name) override;

    // The same folders, held as long as either object is.
    HeldFolderResult Again() const;

  private:
    Win32HeldFolder() = default;
    Win32HeldFolder(const Win32HeldFolder&) = default;
    HANDLE Innermost() const { return handles_.back()->Get(); }
    // An entry inside opened for a change with this access and
    // FILE_READ_ATTRIBUTES, and its attributes; never a link
    // (LinkNotRemovable). read, when given, receives what the handle gave.
    ChangeResult OpenToChange(std::wstring_view name, DWORD access, FileHandle& entry,
                              DWORD& attributes, BY_HANDLE_FILE_INFORMATION* read = nullptr) const;
    // Adds a folder opened (and to be checked) as the next one down.
    HeldFolderResult Add(FileHandle folder, std::wstring longPath, DWORD openError) &&;

    // The drive root first; shared with the folders held above and below
    // this one, each held while any of them is.
    std::vector<std::shared_ptr<const FileHandle>> handles_;
    std::vector<std::wstring> longPaths_;
    std::vector<DWORD> attributes_;
    mutable std::vector<Step> way_;
    mutable std::size_t secured_ = 0; // the steps whose security is read
};

// Held folders kept for the holds that follow (one restore), as HeldChains
// keeps them for the changes: each new one held inside the deepest one kept.
class KeptHeldFolders {
  public:
    // path in the long form; what is given stays held when the rest is let go.
    HeldFolderResult Hold(std::wstring_view path);
    void LetGoAll() { kept_.clear(); }

  private:
    std::map<std::wstring, std::unique_ptr<HeldFolder>> kept_;
};

// Everything held for one removal or one restore (ShareHeldFolders).
struct SharedHoldings {
    HeldChains Chains;
    KeptHeldFolders Folders;
    void LetGoAll() {
        Chains.LetGoAll();
        Folders.LetGoAll();
    }
};

} // namespace quorvex::win32
