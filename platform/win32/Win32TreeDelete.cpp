// Folder-tree deletion without the shell: SHFileOperation follows a folder
// link inside the tree and deletes the files of its target (seen under Wine).
// Each folder on the way and in the tree is held while it is emptied (see
// HeldFolders): nobody can swap it for a link meanwhile.
#include "platform/win32/ChangeFailure.h"
#include "platform/win32/FileAttributes.h"
#include "platform/win32/FolderListing.h"
#include "platform/win32/Handles.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/Win32SystemServices.h"

#include <vector>

namespace quorvex {

namespace {

struct Entry {
    std::wstring Path;
    DWORD Attributes = 0;
};

using win32::ChildPath;
using win32::ClearAttributes;
using win32::ProtectingAttributes;

// Listed in full before anything is deleted, so no deletion disturbs the
// listing; none where it cannot be listed.
std::vector<Entry> EntriesOf(const std::wstring& folder) {
    std::vector<Entry> entries;
    if (const std::optional<std::vector<win32::ListedEntry>> listed = win32::ListFolder(folder))
        for (const win32::ListedEntry& entry : *listed)
            entries.push_back({ChildPath(folder, entry.Name), entry.Attributes});
    return entries;
}

bool IsWalkedFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A file, or a link, which is removed itself and never entered (Wine keeps
// its folder links: then they and their parents stay).
ChangeResult DeleteLeaf(const Entry& entry) {
    if (entry.Attributes & FILE_ATTRIBUTE_DIRECTORY)
        return win32::ResultOf(RemoveDirectoryW(entry.Path.c_str()));
    // The attributes of a file link would be set on its target, outside the tree.
    if ((entry.Attributes & ProtectingAttributes) &&
        !(entry.Attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        ClearAttributes(entry.Path, entry.Attributes, ProtectingAttributes);
    return win32::ResultOf(DeleteFileW(entry.Path.c_str()));
}

// A folder of the tree, held while it is emptied (its listing opens it
// too, so the hold asks for no more than that); its attributes as the
// handle (and, under Wine, its name) tell.
struct FolderBeingEmptied {
    Entry Folder;
    win32::FileHandle Handle;
    bool Listed = false;
};

FolderBeingEmptied OpenToEmpty(const std::wstring& path) {
    FolderBeingEmptied folder{{path, INVALID_FILE_ATTRIBUTES}, win32::OpenToHold(path), false};
    if (folder.Handle)
        folder.Folder.Attributes = win32::CheckedAttributes(folder.Handle.Get(), path);
    return folder;
}

// Let go once empty, then removed by its name in the parent, which is still
// held: should another user put a link there meanwhile, the link goes, never
// what it leads to.
ChangeResult DeleteEmptied(FolderBeingEmptied& held) {
    held.Handle.Reset();
    if (held.Folder.Attributes & FILE_ATTRIBUTE_READONLY)
        ClearAttributes(held.Folder.Path, held.Folder.Attributes, FILE_ATTRIBUTE_READONLY);
    return win32::ResultOf(RemoveDirectoryW(held.Folder.Path.c_str()));
}

} // namespace

// Depth first on a stack of its own, so a tree as deep as the walk reaches
// costs heap, never call stack.
ChangeResult Win32SystemServices::DeleteTree(std::string_view path) {
    const std::wstring root = win32::ToLongPath(path);
    LetGoOfSharedFolders(); // the tree may hold some of them
    win32::HeldFolders way(win32::ParentOf(root));
    if (!way)
        return win32::Refusal(way);
    std::vector<FolderBeingEmptied> pending;
    pending.push_back(OpenToEmpty(root));
    const DWORD attributes = pending.back().Folder.Attributes;
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return win32::LastFailure();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return win32::FailureOf(ERROR_DIRECTORY);
    if (!IsWalkedFolder(attributes)) {
        pending.clear();
        return DeleteLeaf({root, attributes});
    }
    PauseWhileHeld();
    // Done, or why the first item that stayed did not go.
    ChangeResult allGone = ChangeResult::Done();
    auto note = [&allGone](const ChangeResult& deleted) {
        if (!deleted && allGone)
            allGone = deleted;
    };
    pending.back().Listed = true;
    std::vector<Entry> listed = EntriesOf(root);
    while (!pending.empty()) {
        for (Entry& entry : listed) {
            if (IsWalkedFolder(entry.Attributes))
                pending.push_back({std::move(entry), {}, false});
            else
                note(DeleteLeaf(entry));
        }
        listed.clear();
        if (pending.back().Listed) {
            note(DeleteEmptied(pending.back()));
            pending.pop_back();
            continue;
        }
        // Checked again once held: it may have become a link since its parent was listed.
        FolderBeingEmptied opened = OpenToEmpty(pending.back().Folder.Path);
        if (!opened.Handle || !IsWalkedFolder(opened.Folder.Attributes)) {
            const Entry link{opened.Folder.Path,
                             pending.back().Folder.Attributes | FILE_ATTRIBUTE_REPARSE_POINT};
            pending.pop_back();
            note(DeleteLeaf(link));
            continue;
        }
        pending.back() = std::move(opened);
        pending.back().Listed = true;
        listed = EntriesOf(pending.back().Folder.Path);
    }
    return allGone;
}

} // namespace quorvex
