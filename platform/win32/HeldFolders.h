#pragma once
// The folders on the way to a change, held from their check until the change
// is done. Each folder from the drive root (or share) down to the one named
// is opened without following a link, checked to be a folder and no link or
// other reparse point, and kept open without sharing delete access: nobody
// can rename, delete or replace it meanwhile, so a path through them reaches
// what was checked.
#include "platform/win32/Handles.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::win32 {

// Folders held as HeldFolders holds them, kept for the changes that follow
// (one removal, one restore): a folder is kept only with every folder above
// it, so a path through kept folders still reaches what was checked, and a
// later change holds only the folders below the deepest one kept.
class HeldChains {
  public:
    // The kept folder at exactly this long path; nullptr when none is kept.
    HANDLE Find(const std::wstring& folder) const;
    void Keep(const std::wstring& folder, FileHandle handle);
    // Lets every kept folder go, so that one of them can be moved or deleted.
    void LetGoAll() { kept_.clear(); }

  private:
    std::map<std::wstring, FileHandle> kept_;
};

class HeldFolders {
  public:
    enum class State { Held, Link, Failed };

    // folder in the long form ("\\?\C:\..." or "\\?\UNC\server\share\...").
    // With shared, the folders it keeps are taken as held, and each folder
    // held here is kept there.
    explicit HeldFolders(std::wstring_view folder, HeldChains* shared = nullptr);

    explicit operator bool() const { return state_ == State::Held; }
    State Status() const { return state_; }
    // The first folder on the way that is a link, in its usual form (Link).
    const std::wstring& Link() const { return link_; }
    // The Win32 error that stopped the holding (Failed).
    DWORD Error() const { return error_; }
    // The folder named, held (Held).
    HANDLE Innermost() const { return innermost_; }

  private:
    bool HoldOne(const std::wstring& folder);

    HeldChains* shared_;
    std::vector<FileHandle> held_; // those not shared
    HANDLE innermost_ = nullptr;
    State state_ = State::Held;
    std::wstring link_;
    DWORD error_ = ERROR_SUCCESS;
};

// A folder opened by its path, as HeldFolders opens the drive root (or
// share): without following a link, without sharing delete access.
FileHandle OpenToHold(const std::wstring& folder);

// A new folder made inside a held folder, opened as HeldFolders holds one;
// being new, it needs no check. Sets the last error on failure.
FileHandle MakeFolderToHold(HANDLE folder, std::wstring_view name);

// The attributes of an open item, read through its handle alone;
// INVALID_FILE_ATTRIBUTES when they cannot be.
DWORD HandleAttributes(HANDLE item);

// The attributes of an item open (with FILE_FLAG_OPEN_REPARSE_POINT) at
// path, read through its handle; INVALID_FILE_ATTRIBUTES when they cannot.
// read, when given, receives what the handle gave (the identity too).
DWORD CheckedAttributes(HANDLE item, const std::wstring& path,
                        BY_HANDLE_FILE_INFORMATION* read = nullptr);

// The folder part of a path in the long form, without its last name.
std::wstring ParentOf(std::wstring_view path);
// The last name of a path.
std::wstring_view LeafOf(std::wstring_view path);
// A name inside a folder.
std::wstring ChildPath(const std::wstring& folder, std::wstring_view name);

} // namespace quorvex::win32
