#pragma once
// An in-memory tree of drives, folders and files with attributes and short
// names, listed the way find-first/find-next list a real folder.
#include "engine/core/SystemServices.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::fakes {

struct FakeNode {
    std::string Name;
    std::string AlternateName;
    std::uint32_t Attributes = 0;
    bool Unlistable = false; // listing it fails, as for a folder without access
    bool Locked = false;     // deleting or moving it fails, as for a file in use
    bool Unreadable = false; // copying it fails too
    int Holds = 0;           // held open (FakeHeldFolder): cannot be moved or removed
    std::string Content;
    // Its self-relative security descriptor; none: the file system keeps none.
    std::optional<std::string> Descriptor;
    std::vector<std::unique_ptr<FakeNode>> Children; // listing order

    bool IsDirectory() const { return (Attributes & AttrDirectory) != 0; }
    FakeNode* Find(std::string_view name) const;
};

class FakeFileSystem {
  public:
    // A path without a drive names an entry of this folder, as on Windows;
    // with none set, such a path finds nothing.
    std::string CurrentFolder;

    // Paths are full: "C:\A\B". Missing parent folders are created.
    FakeNode& AddFolder(std::string_view path, std::uint32_t extraAttributes = 0);
    FakeNode& AddFile(std::string_view path, std::uint32_t attributes = AttrArchive);
    FakeNode* Find(std::string_view path);
    bool Remove(std::string_view path);
    // Renames a node to a path that must not exist, under an existing folder.
    ChangeResult Move(std::string_view from, std::string_view to);

    std::unique_ptr<FileFind> FindFirst(std::string_view pattern, FindData& first);
    ChangeResult DeleteFile(std::string_view path);
    ChangeResult RemoveDirectory(std::string_view path);
    ChangeResult DeleteTree(std::string_view path);

    int FindFirstCalls = 0;

  private:
    std::string Resolve(std::string_view path) const;

    std::vector<std::unique_ptr<FakeNode>> drives_; // Name is "C:"
};

} // namespace quorvex::fakes
