#include "fakes/FakeFileSystem.h"

#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"

#include <algorithm>

namespace quorvex::fakes {

namespace {

class VectorFind : public FileFind {
  public:
    explicit VectorFind(std::vector<FindData> entries) : entries_(std::move(entries)) {}
    bool Next(FindData& data) override {
        if (next_ >= entries_.size())
            return false;
        data = entries_[next_++];
        return true;
    }

  private:
    std::vector<FindData> entries_;
    std::size_t next_ = 1; // the first entry went out with FindFirst
};

FindData ToFindData(const FakeNode& node) {
    return {node.Name, node.AlternateName, node.Attributes};
}

} // namespace

FakeNode* FakeNode::Find(std::string_view name) const {
    for (const auto& c : Children)
        // As NTFS compares names: by the Unicode upper-case mapping.
        if (SameTextUnicode(c->Name, name) ||
            (!c->AlternateName.empty() && SameTextUnicode(c->AlternateName, name)))
            return c.get();
    return nullptr;
}

std::string FakeFileSystem::Resolve(std::string_view path) const {
    if (CurrentFolder.empty() || !ExtractFileDrive(path).empty())
        return std::string(path);
    return CurrentFolder + "\\" + std::string(path);
}

FakeNode* FakeFileSystem::Find(std::string_view path) {
    const std::string full = Resolve(path);
    auto parts = SplitPath(full);
    if (parts.empty())
        return nullptr;
    FakeNode* node = nullptr;
    for (auto& d : drives_)
        if (SameTextAscii(d->Name, parts[0]))
            node = d.get();
    for (std::size_t i = 1; node && i < parts.size(); ++i)
        node = node->Find(parts[i]);
    return node;
}

FakeNode& FakeFileSystem::AddFolder(std::string_view path, std::uint32_t extraAttributes) {
    auto parts = SplitPath(path);
    FakeNode* node = nullptr;
    for (auto& d : drives_)
        if (SameTextAscii(d->Name, std::string(parts.at(0))))
            node = d.get();
    if (!node) {
        drives_.push_back(std::make_unique<FakeNode>());
        node = drives_.back().get();
        node->Name = std::string(parts[0]);
        node->Attributes = AttrDirectory;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        FakeNode* next = node->Find(parts[i]);
        if (!next) {
            node->Children.push_back(std::make_unique<FakeNode>());
            next = node->Children.back().get();
            next->Name = std::string(parts[i]);
            next->Attributes = AttrDirectory;
        }
        node = next;
    }
    node->Attributes |= extraAttributes;
    return *node;
}

FakeNode& FakeFileSystem::AddFile(std::string_view path, std::uint32_t attributes) {
    std::size_t slash = path.rfind('\\');
    FakeNode& parent = AddFolder(path.substr(0, slash));
    parent.Children.push_back(std::make_unique<FakeNode>());
    FakeNode& file = *parent.Children.back();
    file.Name = path.substr(slash + 1);
    file.Attributes = attributes;
    return file;
}

std::unique_ptr<FileFind> FakeFileSystem::FindFirst(std::string_view patternAsGiven,
                                                    FindData& first) {
    ++FindFirstCalls;
    const std::string full = Resolve(patternAsGiven);
    std::string_view pattern = full;
    std::size_t slash = pattern.rfind('\\');
    if (slash == std::string_view::npos)
        return nullptr;
    std::string_view folderPath = pattern.substr(0, slash);
    std::string_view mask = pattern.substr(slash + 1);
    FakeNode* folder = Find(folderPath);
    if (!folder || !folder->IsDirectory() || folder->Unlistable)
        return nullptr;
    std::vector<FindData> entries;
    if (mask == "*.*" || mask == "*") {
        bool isRoot = SplitPath(folderPath).size() == 1;
        if (!isRoot) {
            entries.push_back({".", "", AttrDirectory});
            entries.push_back({"..", "", AttrDirectory});
        }
        for (const auto& c : folder->Children)
            entries.push_back(ToFindData(*c));
    } else if (FakeNode* match = folder->Find(mask)) {
        entries.push_back(ToFindData(*match));
    }
    if (entries.empty())
        return nullptr;
    first = entries.front();
    return std::make_unique<VectorFind>(std::move(entries));
}

bool FakeFileSystem::Remove(std::string_view pathAsGiven) {
    const std::string full = Resolve(pathAsGiven);
    std::string_view path = full;
    std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos)
        return false;
    FakeNode* parent = Find(path.substr(0, slash));
    FakeNode* node = Find(path);
    if (!parent || !node || node->Holds > 0)
        return false;
    auto& siblings = parent->Children;
    siblings.erase(
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::unique_ptr<FakeNode>& c) { return c.get() == node; }));
    return true;
}

ChangeResult FakeFileSystem::Move(std::string_view fromAsGiven, std::string_view toAsGiven) {
    // Both split into folder and name only once resolved: a bare name has no
    // folder of its own.
    const std::string from = Resolve(fromAsGiven);
    const std::string to = Resolve(toAsGiven);
    const std::size_t slash = to.rfind('\\');
    const std::size_t fromSlash = from.rfind('\\');
    FakeNode* node = fromSlash == std::string::npos ? nullptr : Find(from);
    FakeNode* target = slash == std::string::npos ? nullptr : Find(to.substr(0, slash));
    if (!node || !target || !target->IsDirectory() || Find(to))
        return ChangeResult::Failed(SurvivalReason::Other);
    if (node->Locked || node->Holds > 0)
        return ChangeResult::Failed(SurvivalReason::InUse);
    if (node->Attributes & AttrReparsePoint)
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    FakeNode* parent = Find(from.substr(0, fromSlash));
    auto& siblings = parent->Children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const std::unique_ptr<FakeNode>& c) { return c.get() == node; });
    std::unique_ptr<FakeNode> moved = std::move(*it);
    siblings.erase(it);
    moved->Name = std::string(to.substr(slash + 1));
    target->Children.push_back(std::move(moved));
    return ChangeResult::Done();
}

ChangeResult FakeFileSystem::DeleteFile(std::string_view path) {
    FakeNode* node = Find(path);
    if (!node || node->IsDirectory())
        return ChangeResult::Failed(SurvivalReason::Other);
    if (node->Locked)
        return ChangeResult::Failed(SurvivalReason::InUse);
    if (node->Attributes & AttrReadOnly)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    return Remove(path) ? ChangeResult::Done() : ChangeResult::Failed(SurvivalReason::Other);
}

ChangeResult FakeFileSystem::RemoveDirectory(std::string_view path) {
    FakeNode* node = Find(path);
    if (!node || !node->IsDirectory() || !node->Children.empty())
        return ChangeResult::Failed(SurvivalReason::Other);
    return Remove(path) ? ChangeResult::Done() : ChangeResult::Failed(SurvivalReason::Other);
}

ChangeResult FakeFileSystem::DeleteTree(std::string_view path) {
    // A folder link inside the tree is removed as an entry; its target is
    // never reached, since the fake keeps no target behind a link.
    FakeNode* node = Find(path);
    if (!node || !node->IsDirectory())
        return ChangeResult::Failed(SurvivalReason::Other);
    return Remove(path) ? ChangeResult::Done() : ChangeResult::Failed(SurvivalReason::Other);
}

} // namespace quorvex::fakes
