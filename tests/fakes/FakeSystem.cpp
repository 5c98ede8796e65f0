/*
 * Serves file, process, registry, clock and security requests from memory, so a test sets public
 * fields, runs code and then reads back what was asked for. Binary files, folders and their
 * descriptors live in the Files tree, while report files go to the separate WrittenFiles map. The
 * writing methods share two gates: Writable judges the path, and DiskFull counts the write and
 * decides whether it fails. DiskFull runs after the other refusals, so a call refused for another
 * reason does not shift the numbering that FailWritesFrom and FailWritesTo rely on.
 */
#include "fakes/FakeSystem.h"

#include "engine/core/SecurityDescriptor.h"
#include "engine/core/Text.h"
#include "engine/core/Utf16.h"
#include "fakes/FakeHeldFolder.h"

namespace quorvex::fakes {

namespace {

// Walks a list of its own, copied when the snapshot was made, so a process terminated during the
// walk is still returned.
class FakeSnapshot : public ProcessSnapshot {
  public:
    explicit FakeSnapshot(std::vector<ProcessEntry> entries) : entries_(std::move(entries)) {}
    // Rewinds before reading, so a walk can be repeated; with no entries it returns false and
    // leaves entry as it was.
    bool First(ProcessEntry& entry) override {
        next_ = 0;
        return Next(entry);
    }
    bool Next(ProcessEntry& entry) override {
        if (next_ >= entries_.size())
            return false;
        entry = entries_[next_++];
        return true;
    }

  private:
    std::vector<ProcessEntry> entries_;
    std::size_t next_ = 0;
};

} // namespace

// Ids run 100, 104, 108 and so on. The returned reference points into the Processes vector, so the
// next call may invalidate it.
FakeProcess& FakeSystem::AddProcess(std::string exeFile) {
    Processes.push_back({nextPid_, std::move(exeFile)});
    nextPid_ += 4;
    return Processes.back();
}

// The access argument is ignored. Every object made here works on the same RegistryData but has
// its own root and open key, and must not outlive this system.
std::unique_ptr<Registry> FakeSystem::CreateRegistry(RegAccess) {
    return std::make_unique<FakeRegistry>(RegistryData);
}

// Null stands for a snapshot that could not be taken, which differs from a snapshot without
// entries.
std::unique_ptr<ProcessSnapshot> FakeSystem::CreateProcessSnapshot() {
    if (!SnapshotAvailable)
        return nullptr;
    std::vector<ProcessEntry> entries;
    for (const FakeProcess& p : Processes)
        if (p.Running)
            entries.push_back({p.ProcessId, p.ExeFile});
    return std::make_unique<FakeSnapshot>(std::move(entries));
}

bool FakeSystem::TerminateProcessById(std::uint32_t processId) {
    // Recorded before the lookup, so attempts on unknown, stopped or protected processes are
    // listed too.
    Terminated.push_back(processId);
    for (FakeProcess& p : Processes)
        if (p.ProcessId == processId && p.Running && !p.Protected) {
            p.Running = false;
            return true;
        }
    return false;
}

// Looks only in Files, so a report that exists just in WrittenFiles is not found here.
bool FakeSystem::FileExists(std::string_view path) {
    FakeNode* node = Files.Find(path);
    return node && !node->IsDirectory();
}

bool FakeSystem::DirectoryExists(std::string_view path) {
    FakeNode* node = Files.Find(path);
    return node && node->IsDirectory();
}

// A name with a colon in second place is returned unchanged; any other is joined to the current
// folder. With no current folder, "a.txt" becomes "C:\a.txt".
std::string FakeSystem::FullPath(std::string_view fileName) {
    if (fileName.size() >= 2 && fileName[1] == ':')
        return std::string(fileName);
    const std::string folder = Files.CurrentFolder.empty() ? "C:" : Files.CurrentFolder;
    return folder + "\\" + std::string(fileName);
}

std::string FakeSystem::CurrentDateText() {
    // Only the date and time texts count as clock reads; the UTC, local time and tick calls leave
    // the counter alone.
    ++ClockReads;
    return DateText;
}

std::string FakeSystem::CurrentTimeText() {
    ++ClockReads;
    return TimeText;
}

bool FakeSystem::Writable(std::string_view path) {
    if (!LinkedFolderOnWay(path).empty())
        return false;
    // A plain prefix comparison: the entry "C:\Logs" refuses "C:\Logs\a.txt" because the first
    // seven characters are equal.
    for (const std::string& folder : UnwritableFolders)
        if (path.substr(0, folder.size()) == folder)
            return false;
    return true;
}

// Returns the outermost link above the last name, or an empty string. For "C:\A\B\f.txt" it tests
// "C:\A" and then "C:\A\B"; the last name is left out, so a path that is itself a link does not
// count.
std::string FakeSystem::LinkedFolderOnWay(std::string_view path) {
    std::string folder;
    const std::vector<std::string_view> names = SplitPath(path);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        if (i > 0)
            folder += '\\';
        folder += names[i];
        const FakeNode* node = i > 0 ? Files.Find(folder) : nullptr; // below the drive root
        if (node && (node->Attributes & AttrReparsePoint))
            return folder;
    }
    return {};
}

// Call this exactly once per write, since each call advances the counter. With FailWritesFrom 2
// and FailWritesTo 3, the first write succeeds, the second and third fail, and the fourth succeeds
// again.
bool FakeSystem::DiskFull() {
    ++FileWrites;
    return FailWritesFrom > 0 && FileWrites >= FailWritesFrom &&
           (FailWritesTo == 0 || FileWrites <= FailWritesTo);
}

ChangeResult FakeSystem::WriteReportFile(std::string_view path, std::string_view text) {
    if (!Writable(path))
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    if (DiskFull()) {
        // Indexing creates the entry if needed, so a failed report still leaves an empty file
        // behind.
        WrittenFiles[std::string(path)].clear();
        return ChangeResult::Failed(SurvivalReason::DiskFull);
    }
    // Text whose UTF-16 units all fit in one byte is stored with one byte per unit, so "é" becomes
    // E9. The first larger unit discards that result and stores the whole text as UTF-8 after a
    // byte order mark: "€" gives EF BB BF E2 82 AC.
    std::u16string wide = Utf8ToUtf16(text);
    std::string bytes;
    for (char16_t c : wide) {
        if (c > 0xFF) {
            bytes = "\xEF\xBB\xBF" + std::string(text);
            break;
        }
        bytes += static_cast<char>(c);
    }
    WrittenFiles[std::string(path)] = bytes;
    return ChangeResult::Done();
}

ChangeResult FakeSystem::WriteBinaryFile(std::string_view path, std::string_view bytes) {
    std::size_t slash = path.rfind('\\');
    if (!Writable(path) || slash == std::string_view::npos ||
        !DirectoryExists(path.substr(0, slash)) || DirectoryExists(path))
        return ChangeResult::Failed(SurvivalReason::Other);
    // The node is added before the disk is asked, so a full disk leaves a new file empty and also
    // empties an existing one.
    FakeNode* file = Files.Find(path);
    if (!file)
        file = &Files.AddFile(path);
    const bool full = DiskFull();
    file->Content = full ? std::string_view() : bytes;
    return full ? ChangeResult::Failed(SurvivalReason::DiskFull) : ChangeResult::Done();
}

ChangeResult FakeSystem::ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    std::size_t slash = path.rfind('\\');
    if (!Writable(path) || slash == std::string_view::npos ||
        !DirectoryExists(path.substr(0, slash)) || DirectoryExists(path))
        return ChangeResult::Failed(SurvivalReason::Other);
    // The new file is written beside the old one, which stays whole.
    if (DiskFull())
        return ChangeResult::Failed(SurvivalReason::DiskFull);
    // Reached only once the disk has accepted the write, so a failure neither changes the old
    // content nor adds a node.
    FakeNode* file = Files.Find(path);
    (file ? *file : Files.AddFile(path)).Content = bytes;
    return ChangeResult::Done();
}

namespace {

// Each record is a write of its own, counted as FileWrites counts them.
class FakeAppendingFile : public AppendingFile {
  public:
    FakeAppendingFile(FakeSystem& system, std::string path)
        : system_(system), path_(std::move(path)) {}
    ChangeResult Append(std::string_view bytes) override { return system_.Append(path_, bytes); }

  private:
    // A reference to the system that opened the file, which must therefore outlive this object.
    FakeSystem& system_;
    std::string path_;
};

} // namespace

// The file must already exist; opening creates nothing and is not counted as a write.
AppendingFileResult FakeSystem::OpenForAppending(std::string_view path) {
    const FakeNode* file = Files.Find(path);
    if (!Writable(path) || !file || (file->Attributes & (AttrDirectory | AttrReparsePoint)))
        return {nullptr, ChangeResult::Failed(SurvivalReason::Other)};
    return {std::make_unique<FakeAppendingFile>(*this, std::string(path))};
}

ChangeResult FakeSystem::Append(std::string_view path, std::string_view bytes) {
    // Looked up anew for each record, so a file removed after opening makes the next append fail.
    FakeNode* file = Files.Find(path);
    if (!file)
        return ChangeResult::Failed(SurvivalReason::Other);
    // A full disk takes the first half of the bytes: a record cut short.
    if (DiskFull()) {
        // The half is rounded down: of a five-byte record, two bytes are kept.
        file->Content += bytes.substr(0, bytes.size() / 2);
        return ChangeResult::Failed(SurvivalReason::DiskFull);
    }
    file->Content += bytes;
    return ChangeResult::Done();
}

ChangeResult FakeSystem::CreatePrivateFolder(std::string_view path, std::string_view descriptor) {
    std::size_t slash = path.rfind('\\');
    // CreateFolder stands last because it changes the tree; the earlier tests must pass first.
    // Whatever reason it gives for failing, the caller gets Other.
    if (Files.Find(path) || slash == std::string_view::npos ||
        !DirectoryExists(path.substr(0, slash)) || !CreateFolder(path))
        return ChangeResult::Failed(SurvivalReason::Other);
    // The lookup relies on the folder having just been added, hence no null check.
    Files.Find(path)->Descriptor = std::string(descriptor);
    return ChangeResult::Done();
}

ChangeResult FakeSystem::SetSecurity(std::string_view path, std::string_view descriptor) {
    FakeNode* entry = Files.Find(path);
    if (!entry)
        return ChangeResult::Failed(SurvivalReason::Other);
    if (!Writable(path))
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    entry->Descriptor = std::string(descriptor);
    return ChangeResult::Done();
}

SecurityReading FakeSystem::ReadSecurity(std::string_view path) {
    FakeNode* node = Files.Find(path);
    // A missing path gives a default-constructed reading.
    return node ? SecurityOf(*node) : SecurityReading{};
}

HeldFolderResult FakeSystem::HoldFolder(std::string_view path) {
    HeldFolderResult held = FakeHeldFolder::Hold(
        Files, path, [this](const FakeNode& node) { return SecurityOf(node); });
    // Runs after the hold and before the caller receives it, so a test can change the tree in
    // between. It is called whatever the hold's result.
    if (OnHoldFolder)
        OnHoldFolder();
    return held;
}

SecurityReading FakeSystem::SecurityOf(const FakeNode& node) const {
    SecurityReading reading;
    reading.Directory = node.IsDirectory();
    reading.ReparsePoint = (node.Attributes & AttrReparsePoint) != 0;
    // The node's own descriptor wins. With neither that nor a default, the status is NotKept and
    // the descriptor text is empty.
    std::optional<std::string> descriptor = node.Descriptor ? node.Descriptor : DefaultDescriptor;
    reading.Status = descriptor ? SecurityReading::State::Known : SecurityReading::State::NotKept;
    reading.Descriptor = descriptor.value_or(std::string());
    return reading;
}

// Supplies the starting value of DefaultDescriptor, so entries without a descriptor read back this
// text until a test replaces or clears the default.
std::string FakeSystem::OrdinaryDescriptor() {
    SecurityDescriptor descriptor;
    descriptor.OwnerSid = SidAdministrators;
    descriptor.DaclPresent = true;
    descriptor.Dacl = {
        {AceAccessAllowed, AceInherited, FullControl, std::string(SidSystem)},
        {AceAccessAllowed, AceInherited, FullControl, std::string(SidAdministrators)},
        {AceAccessAllowed, AceInherited, 0x1200a9, std::string(SidUsers)}};
    return FormatSecurityDescriptor(descriptor);
}

// An empty file gives an empty string, while nullopt means missing, a folder or unreadable.
std::optional<std::string> FakeSystem::ReadBinaryFile(std::string_view path) {
    FakeNode* file = Files.Find(path);
    if (!file || file->IsDirectory() || file->Unreadable)
        return std::nullopt;
    return file->Content;
}

ChangeResult FakeSystem::CreateFolder(std::string_view path) {
    if (!Writable(path))
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    // Only a file in the way is refused; an existing folder passes, unlike in CreatePrivateFolder.
    if (FileExists(path))
        return ChangeResult::Failed(SurvivalReason::Other);
    Files.AddFolder(path);
    return ChangeResult::Done();
}

ChangeResult FakeSystem::CopyFileVerified(std::string_view from, std::string_view to) {
    FakeNode* source = Files.Find(from);
    std::size_t slash = to.rfind('\\');
    // An existing target of either kind is refused, so a copy never overwrites, and the target's
    // parent folder must exist.
    if (!source || source->IsDirectory() || Files.Find(to) || slash == std::string_view::npos ||
        !DirectoryExists(to.substr(0, slash)))
        return ChangeResult::Failed(SurvivalReason::Other);
    if (source->Unreadable)
        return ChangeResult::Failed(SurvivalReason::InUse);
    if (DiskFull())
        return ChangeResult::Failed(SurvivalReason::DiskFull);
    FakeNode& copy = Files.AddFile(to, source->Attributes);
    copy.Content = source->Content;
    return ChangeResult::Done();
}

ChangeResult FakeSystem::DeleteAtRestart(std::string_view path) {
    if (RestartDeletesRefused)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    // The path is not looked up in Files, and asking twice lists it twice.
    DeletesAtRestart.emplace_back(path);
    return ChangeResult::Done();
}

ChangeResult FakeSystem::CancelDeleteAtRestart(std::string_view path, bool& tookOut) {
    // Set first so the caller has a defined answer even on refusal.
    tookOut = false;
    if (RestartDeletesRefused)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    // Takes out every matching request, ignoring ASCII case. Finding none still succeeds, with
    // tookOut left false.
    tookOut = std::erase_if(DeletesAtRestart, [&](const std::string& pending) {
                  return SameTextAscii(pending, path);
              }) > 0;
    return ChangeResult::Done();
}

} // namespace quorvex::fakes
