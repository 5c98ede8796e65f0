/*
 * Holds a folder by raising the Holds count of each node from the drive down to it, which makes
 * FakeFileSystem refuse to move or remove them until the object is destroyed. Going one folder
 * deeper makes a new object with its own copies of nodes_ and way_; the two grow together, and
 * their last elements describe the held folder itself. Operations on entries look the name up
 * among that last node's children. The nodes belong to the tree, which must outlive every hold on
 * it.
 */
#include "fakes/FakeHeldFolder.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <cstdint>

namespace quorvex::fakes {

namespace {

// The first number is the same for all nodes and the second is the node's address. A node
// therefore keeps its identity through a rename or move, and no two live nodes share one.
FileIdentity IdentityOf(const FakeNode& node) {
    return {1, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&node))};
}

} // namespace

FakeHeldFolder::FakeHeldFolder(std::vector<FakeNode*> nodes, std::vector<Step> way,
                               SecurityOf security)
    : nodes_(std::move(nodes)), way_(std::move(way)), security_(std::move(security)) {
    // Goes over the member, as the parameter has been moved from. Several holds on one node add
    // up, and the destructor takes back exactly one for each.
    for (FakeNode* node : nodes_)
        ++node->Holds;
}

FakeHeldFolder::~FakeHeldFolder() {
    for (FakeNode* node : nodes_)
        --node->Holds;
}

// Tells its refusals apart: no entry sets Missing and a Failure, a link gives only its path in
// Link, and a file gives only a Failure. Folder is set on success alone.
HeldFolderResult FakeHeldFolder::HoldNext(std::vector<FakeNode*> nodes, std::vector<Step> way,
                                          FakeNode* next, std::string path,
                                          const SecurityOf& security) {
    HeldFolderResult result;
    if (!next) {
        result.Missing = true;
        result.Failure = ChangeResult::Failed(SurvivalReason::Other);
        return result;
    }
    // Comes before the folder test, because a link to a folder can carry the directory attribute
    // as well and would then be held like a plain folder.
    if (next->Attributes & AttrReparsePoint) {
        result.Link = std::move(path);
        return result;
    }
    if (!next->IsDirectory()) {
        result.Failure = ChangeResult::Failed(SurvivalReason::Other);
        return result;
    }
    nodes.push_back(next);
    way.push_back({std::move(path), IdentityOf(*next), security(*next)});
    // The constructor is private, so make_unique could not call it.
    result.Folder.reset(new FakeHeldFolder(std::move(nodes), std::move(way), security));
    return result;
}

HeldFolderResult FakeHeldFolder::Hold(FakeFileSystem& tree, std::string_view path,
                                      SecurityOf security) {
    const std::vector<std::string_view> parts = SplitPath(path);
    HeldFolderResult held;
    if (parts.empty()) {
        held.Missing = true;
        held.Failure = ChangeResult::Failed(SurvivalReason::Other);
        return held;
    }
    const std::string drive(parts[0]);
    // The tree knows the drive as "C:", while the recorded path is "C:\".
    held = HoldNext({}, {}, tree.Find(drive), drive + "\\", security);
    // The deeper folder is held before the assignment lets go of the one above, so shared nodes
    // are never free in between. For "C:\A", the count on C: goes 1, 2, 1. A refusal leaves Folder
    // empty, ends the loop and is what the caller gets.
    for (std::size_t i = 1; i < parts.size() && held.Folder; ++i)
        held = held.Folder->Hold(parts[i]);
    return held;
}

HeldFolderResult FakeHeldFolder::Hold(std::string_view name) {
    // Only the drive's path ends in a backslash: "C:\" and A give "C:\A", then B gives "C:\A\B".
    const std::string& folder = way_.back().Path;
    return HoldNext(nodes_, way_, nodes_.back()->Find(name),
                    folder + (folder.ends_with('\\') ? "" : "\\") + std::string(name), security_);
}

SecurityReading FakeHeldFolder::Look(std::string_view name) {
    const FakeNode* entry = nodes_.back()->Find(name);
    if (!entry)
        return {};
    SecurityReading reading = security_(*entry);
    if (!(entry->Attributes & AttrDirectory))
        reading.Bytes = entry->Content.size();
    return reading;
}

std::optional<std::vector<std::string>> FakeHeldFolder::Names() {
    // nullopt means the listing failed; an empty folder gives an empty list.
    if (nodes_.back()->Unlistable)
        return std::nullopt;
    std::vector<std::string> names;
    for (const auto& child : nodes_.back()->Children)
        names.push_back(child->Name);
    return names;
}

ChangeResult FakeHeldFolder::Permit(std::string_view name, std::string_view descriptor) {
    FakeNode* entry = nodes_.back()->Find(name);
    if (!entry)
        return ChangeResult::Failed(SurvivalReason::Other);
    if (entry->Attributes & AttrReparsePoint)
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    entry->Descriptor = std::string(descriptor);
    return ChangeResult::Done();
}

HeldFileReading FakeHeldFolder::Read(std::string_view name, std::size_t limit) {
    HeldFileReading reading;
    const FakeNode* file = nodes_.back()->Find(name);
    if (!file || file->IsDirectory() || (file->Attributes & AttrReparsePoint))
        return reading;
    // Filled in before the content is considered, so a file that is too large or unreadable still
    // reports its security.
    reading.Security = security_(*file);
    // The limit is inclusive: with a limit of 10, a file of 10 bytes is read and one of 11 is too
    // large.
    reading.TooLarge = file->Content.size() > limit;
    if (!reading.TooLarge && !file->Unreadable)
        reading.Bytes = file->Content;
    return reading;
}

namespace {

// What a move or a deletion meets first: an entry that is there, no link,
// and held by nobody.
ChangeResult Changeable(const FakeNode* entry) {
    if (!entry)
        return ChangeResult::Failed(SurvivalReason::Other);
    // Tested before use, the reverse of FakeFileSystem::Move: a locked link reports
    // LinkNotRemovable here and InUse there.
    if (entry->Attributes & AttrReparsePoint)
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    if (entry->Locked || entry->Holds > 0)
        return ChangeResult::Failed(SurvivalReason::InUse);
    return ChangeResult::Done();
}

} // namespace

ChangeResult FakeHeldFolder::MoveTo(std::string_view name, HeldFolder& target,
                                    std::string_view targetName, std::string_view descriptor) {
    FakeNode* folder = nodes_.back();
    // The target must itself be a FakeHeldFolder; the cast does not check this.
    FakeNode* to = static_cast<FakeHeldFolder&>(target).nodes_.back();
    FakeNode* entry = folder->Find(name);
    if (ChangeResult changeable = Changeable(entry); !changeable)
        return changeable;
    if (to->Find(targetName))
        return ChangeResult::Failed(SurvivalReason::Other); // nothing is replaced
    auto it = std::find_if(folder->Children.begin(), folder->Children.end(),
                           [&](const std::unique_ptr<FakeNode>& c) { return c.get() == entry; });
    // An empty descriptor means the entry keeps the one it has.
    if (!descriptor.empty())
        entry->Descriptor = std::string(descriptor);
    std::unique_ptr<FakeNode> moved = std::move(*it);
    // Erased before the push_back below, as source and target may be the same folder and growing
    // the vector would invalidate the iterator.
    folder->Children.erase(it);
    moved->Name = std::string(targetName);
    to->Children.push_back(std::move(moved));
    return ChangeResult::Done();
}

ChangeResult FakeHeldFolder::Delete(std::string_view name) {
    FakeNode* folder = nodes_.back();
    FakeNode* entry = folder->Find(name);
    if (ChangeResult changeable = Changeable(entry); !changeable)
        return changeable;
    if (!entry->Children.empty())
        return ChangeResult::Failed(SurvivalReason::Other); // a folder not empty
    std::erase_if(folder->Children,
                  [&](const std::unique_ptr<FakeNode>& c) { return c.get() == entry; });
    return ChangeResult::Done();
}

} // namespace quorvex::fakes
