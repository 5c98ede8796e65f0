#include "engine/scan/FolderWalk.h"

#include "engine/core/BackupLocation.h"
#include "engine/core/Text.h"
#include "engine/scan/CacheFolders.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

namespace {

bool IsWalkedFolder(const FindData& entry) {
    return (entry.Attributes & AttrDirectory) != 0 && (entry.Attributes & AttrReparsePoint) == 0 &&
           entry.Name != "." && entry.Name != "..";
}

// One open listing. The walk keeps one per level on a stack of its own, so
// the depth of the tree costs heap, never call stack.
struct Listing {
    std::size_t FolderLength = 0; // of the walk's path, which then ends in a backslash
    std::unique_ptr<FileFind> Find;
    FindData Entry; // the entry being handled
    bool Stepped = false;
    std::vector<KnownFileEntry> KnownEntries;
};

class Walk {
  public:
    explicit Walk(ScanContext& ctx) : ctx_(ctx), backupRoot_(BackupRoot(ctx.Files)) {}
    KnownFilesByFolder Run(std::string_view folder);

  private:
    bool ListFolder();
    bool IsBackupRoot(const Listing& listing) const;
    void FinishSubFolder(Listing& parent, std::vector<KnownFileEntry> knownEntries);
    void NextEntry();

    ScanContext& ctx_;
    const std::string backupRoot_;
    // The folder being listed, ending in a backslash. One string for the
    // whole walk, so a deep tree does not hold a copy of its path per level.
    std::string path_;
    std::vector<Listing> stack_;
    KnownFilesByFolder known_;
};

KnownFilesByFolder Walk::Run(std::string_view folder) {
    path_ = folder;
    if (path_.empty() || path_.back() != '\\')
        path_ += '\\';
    if (!ListFolder())
        return {};
    while (!stack_.empty()) {
        Listing& top = stack_.back();
        if (KnownFileRows rows = ctx_.Rules.MatchKnownFiles(top.Entry); !rows.empty())
            top.KnownEntries.push_back({top.Entry.Name, std::move(rows)});
        if (IsWalkedFolder(top.Entry) && !IsBackupRoot(top)) {
            path_.resize(top.FolderLength);
            path_ += top.Entry.Name;
            path_ += '\\';
            if (ListFolder())
                continue; // its first entry is next; this one finishes when it is done
            FinishSubFolder(top, {});
        }
        NextEntry();
    }
    return std::move(known_);
}

// The removals' backup holds what earlier scans found: passed over like a link.
bool Walk::IsBackupRoot(const Listing& listing) const {
    std::string_view folder(path_.data(), listing.FolderLength);
    return folder.size() + listing.Entry.Name.size() == backupRoot_.size() &&
           SameTextAscii(folder, std::string_view(backupRoot_).substr(0, folder.size())) &&
           SameTextAscii(listing.Entry.Name, std::string_view(backupRoot_).substr(folder.size()));
}

// Starts the listing of path_ and puts it on the stack.
bool Walk::ListFolder() {
    const std::size_t folderLength = path_.size();
    path_ += "*.*";
    FindData first;
    ctx_.Report.FolderListed();
    std::unique_ptr<FileFind> find = ctx_.Files.FindFirst(path_, first);
    path_.resize(folderLength);
    if (!find)
        return false;
    stack_.push_back({folderLength, std::move(find), std::move(first), false, {}});
    return true;
}

// The sub-tree of the parent's current entry is done: enter the folder, then test it.
void Walk::FinishSubFolder(Listing& parent, std::vector<KnownFileEntry> knownEntries) {
    StringList& folders = ctx_.State.FolderList;
    if (!knownEntries.empty())
        known_.push_back({folders.size(), std::move(knownEntries)});
    path_.resize(parent.FolderLength);
    folders.push_back(path_ + parent.Entry.Name);
    TestCacheFolder(ctx_, path_, parent.Entry.Name);
}

// Steps the bar after a listing's first entry, then fetches the next entry;
// a listing without one is closed and its folder finished in its parent.
void Walk::NextEntry() {
    while (!stack_.empty()) {
        Listing& top = stack_.back();
        if (!top.Stepped) {
            ctx_.Report.ProgressStep();
            top.Stepped = true;
        }
        if (top.Find->Next(top.Entry))
            return;
        std::vector<KnownFileEntry> knownEntries = std::move(top.KnownEntries);
        stack_.pop_back();
        if (stack_.empty())
            return; // the starting folder is no entry of FolderList
        FinishSubFolder(stack_.back(), std::move(knownEntries));
    }
}

} // namespace

KnownFilesByFolder WalkFolderTree(ScanContext& ctx, std::string_view folder) {
    return Walk(ctx).Run(folder);
}

} // namespace quorvex
