#include "platform/offline/Hive.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RegistryLimits.h"
#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"
#include "engine/core/Utf16.h"
#include "platform/offline/ErrnoReason.h"
#include "platform/offline/HiveWalk.h"
#include "platform/offline/NewEntries.h"
#include "platform/offline/NtfsSecurity.h"
#include "platform/offline/OpenFile.h"
#include "platform/offline/Utf16.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

namespace quorvex::offline {

namespace {

// Keys with up to this many sub-keys are searched name by name.
constexpr std::size_t IndexedFrom = 16;

struct Freed {
    void operator()(void* p) const { std::free(p); }
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The name Save gives the new file (NewEntries.h): the hive's own,
// ".quorvex-" and six letters or digits.
constexpr std::string_view SaveMark = ".quorvex-";

bool IsUnfinishedSave(std::string_view entry, std::string_view hiveName) {
    return entry.size() == hiveName.size() + SaveMark.size() + 6 && entry.starts_with(hiveName) &&
           entry.substr(hiveName.size()).starts_with(SaveMark) &&
           std::all_of(entry.end() - 6, entry.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A save that was killed before its rename leaves its new file beside the
// hive. Nothing else makes such a name, and the hive itself is whole (the
// rename is the only step that touches it): the file goes.
void RemoveUnfinishedSaves(int folder, const std::string& hiveName) {
    Listing dir = ListingOf(folder);
    if (!dir)
        return;
    std::vector<std::string> unfinished;
    while (const dirent64* entry = dir.Next())
        if (IsUnfinishedSave(entry->d_name, hiveName))
            unfinished.emplace_back(entry->d_name);
    for (const std::string& name : unfinished) {
        struct stat status;
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            unlinkat(folder, name.c_str(), 0);
    }
}

// The name of a descriptor opened already: what is opened through it is the
// file its opener reached, never one a link leads to.
std::string ThroughFd(int file) {
    return "/proc/self/fd/" + std::to_string(file);
}

// hivex opens by name.
hive_h* OpenHiveFile(int file, HiveAccess access) {
    return hivex_open(ThroughFd(file).c_str(),
                      access == HiveAccess::ReadWrite ? HIVEX_OPEN_WRITE : 0);
}

std::optional<std::vector<std::uint8_t>> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamsize size = file ? static_cast<std::streamsize>(file.tellg()) : -1;
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size < 0 || !file.seekg(0) || !file.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

struct OpenedHive {
    hive_h* Handle = nullptr;
    ExactKeyNames ExactNames;
};

// hivex converts the name of every key it passes on its way (deleting a key
// visits all below it) and fails on one it cannot convert. A hive opened for
// changes whose key names all convert is opened as it is; otherwise hivex
// gets a copy in memory with stand-ins for those names.
OpenedHive OpenWithExactNames(int file, HiveAccess access) {
    std::optional<std::vector<std::uint8_t>> image =
        access == HiveAccess::ReadWrite ? FileBytes(ThroughFd(file)) : std::nullopt;
    ExactKeyNames exactNames = image ? PutStandIns(*image) : ExactKeyNames();
    if (exactNames.empty())
        return {OpenHiveFile(file, access), {}};
    UniqueFd copy(memfd_create("hive", MFD_CLOEXEC));
    if (!copy)
        return {};
    std::ofstream out(ThroughFd(copy.Get()), std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(image->data()),
                   static_cast<std::streamsize>(image->size()))
             .flush())
        return {};
    // hivex reads the whole copy in when it opens a hive for changes.
    return {OpenHiveFile(copy.Get(), access), std::move(exactNames)};
}

// Every key met once, the data of every value read.
bool WalksWholeFromRoot(Hive& hive) {
    return WalkKeyTree(hive, hive.Root(), WalkPurpose::ReadBack,
                       std::numeric_limits<std::size_t>::max())
        .Whole();
}

// The file as written, opened by the same reader as every hive.
bool ReadsBackWhole(int file) {
    std::unique_ptr<Hive> written = Hive::Open(ThroughFd(file));
    return written && WalksWholeFromRoot(*written);
}

} // namespace

HiveHeader ReadHiveHeader(int file) {
    HiveHeader header;
    const std::string bytes = FirstBytes(file, 12);
    if (bytes.size() < 12)
        return header; // too short to be a hive
    header.IsHive = bytes.starts_with("regf");
    header.Sequence1 = ReadLe32(bytes, 4);
    header.Sequence2 = ReadLe32(bytes, 8);
    return header;
}

std::unique_ptr<Hive> Hive::Open(FileInFolder file, std::string path, HiveAccess access) {
    OpenedHive opened = OpenWithExactNames(file.File.Get(), access);
    if (!opened.Handle)
        return nullptr;
    if (access == HiveAccess::ReadWrite)
        RemoveUnfinishedSaves(file.Folder.Get(), file.Name);
    return std::unique_ptr<Hive>(new Hive(opened.Handle, std::move(file),
                                          std::move(opened.ExactNames), std::move(path), access));
}

std::unique_ptr<Hive> Hive::Open(const std::string& path, HiveAccess access) {
    const std::size_t slash = path.find_last_of('/');
    FileInFolder file{UniqueFd(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
                      slash == std::string::npos ? path : path.substr(slash + 1),
                      {}};
    if (file.Folder)
        file.File = UniqueFd(openat(file.Folder.Get(), file.Name.c_str(), O_RDONLY | O_CLOEXEC));
    return file.File ? Open(std::move(file), path, access) : nullptr;
}

ChangeResult Hive::DropChanges() {
    errno = 0;
    OpenedHive fresh = OpenWithExactNames(file_.Get(), access_);
    if (!fresh.Handle)
        return FailureOf(errno);
    hivex_close(hive_);
    hive_ = fresh.Handle;
    exactNames_ = std::move(fresh.ExactNames);
    indexes_.clear();
    readNames_.clear();
    lastFound_.clear();
    changed_ = false;
    broken_ = false;
    walksWhole_.reset();
    return ChangeResult::Done();
}

Hive::~Hive() {
    hivex_close(hive_);
}

std::string Hive::KeyName(hive_node_h node) {
    if (auto exact = exactNames_.find(node); exact != exactNames_.end())
        return exact->second;
    std::unique_ptr<char, Freed> name(hivex_node_name(hive_, node));
    if (name)
        return name.get();
    // A name hivex cannot convert, in a hive opened for reading: the file
    // is as hivex read it.
    auto [read, added] = readNames_.try_emplace(node);
    if (added)
        read->second = ReadKeyName(path_, node).value_or("");
    return read->second;
}

std::vector<hive_node_h> Hive::Children(hive_node_h node) {
    std::vector<hive_node_h> children;
    std::unique_ptr<hive_node_h, Freed> list(hivex_node_children(hive_, node));
    for (hive_node_h* child = list.get(); child && *child; ++child)
        children.push_back(*child);
    return children;
}

std::size_t Hive::SubKeyCount(hive_node_h node) {
    return hivex_node_nr_children(hive_, node);
}

template <typename Test> bool Hive::EveryValue(hive_node_h node, bool unlisted, Test test) {
    std::unique_ptr<hive_value_h, Freed> values(hivex_node_values(hive_, node));
    if (!values)
        return unlisted;
    for (hive_value_h* value = values.get(); *value; ++value)
        if (!test(*value))
            return false;
    return true;
}

bool Hive::ValuesReadable(hive_node_h node) {
    // Not their names: hivex cannot convert some that Windows allows.
    return EveryValue(node, false, [this](hive_value_h value) { return Data(value).has_value(); });
}

const Hive::ChildIndex& Hive::IndexOf(hive_node_h node) {
    auto [entry, added] = indexes_.try_emplace(node);
    if (added)
        for (hive_node_h child : Children(node))
            entry->second.try_emplace(UnicodeUpper(KeyName(child)), child);
    return entry->second;
}

hive_node_h Hive::Child(hive_node_h node, std::string_view name) {
    if (hivex_node_nr_children(hive_, node) >= IndexedFrom) {
        const ChildIndex& index = IndexOf(node);
        auto found = index.find(UnicodeUpper(name));
        return found == index.end() ? 0 : found->second;
    }
    for (hive_node_h child : Children(node))
        if (SameTextUnicode(KeyName(child), name))
            return child;
    return 0;
}

hive_node_h Hive::Find(hive_node_h node, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    const bool fromRoot = node == Root();
    if (fromRoot) {
        while (at < parts.size() && at < lastFound_.size() && lastFound_[at].first == parts[at])
            node = lastFound_[at++].second;
        lastFound_.resize(at);
    }
    for (; at < parts.size(); ++at) {
        node = Child(node, parts[at]);
        if (node == 0)
            return 0;
        if (fromRoot)
            lastFound_.emplace_back(parts[at], node);
    }
    return node;
}

std::vector<std::string> Hive::ChildNames(hive_node_h node) {
    std::vector<std::string> names;
    for (hive_node_h child : Children(node))
        names.push_back(KeyName(child));
    return names;
}

std::vector<std::string> Hive::ValueNames(hive_node_h node) {
    std::vector<std::string> names;
    std::unique_ptr<hive_value_h, Freed> values(hivex_node_values(hive_, node));
    for (hive_value_h* value = values.get(); value && *value; ++value) {
        std::unique_ptr<char, Freed> name(hivex_value_key(hive_, *value));
        names.emplace_back(name ? name.get() : "");
    }
    return names;
}

bool Hive::ValueNamesReadable(hive_node_h node) {
    // A list that cannot be read is the export's to refuse.
    return EveryValue(node, true, [this](hive_value_h value) {
        return static_cast<bool>(std::unique_ptr<char, Freed>(hivex_value_key(hive_, value)));
    });
}

hive_value_h Hive::Value(hive_node_h node, std::string_view name) {
    // hivex compares value names without regard to ASCII case, as we do.
    return hivex_node_get_value(hive_, node, std::string(name).c_str());
}

std::optional<HiveValueData> Hive::Data(hive_value_h value) {
    HiveValueData data;
    std::size_t size = 0;
    // hivex stores the type as the 32-bit number it is (C's enum is an
    // unsigned int there); read as hive_type here it could be a value the
    // enum does not hold.
    static_assert(sizeof(hive_type) == sizeof(data.Type));
    std::unique_ptr<char, Freed> bytes(
        hivex_value_value(hive_, value, reinterpret_cast<hive_type*>(&data.Type), &size));
    if (!bytes)
        return std::nullopt;
    data.Bytes.assign(bytes.get(), size);
    return data;
}

std::optional<HiveValueData> Hive::DataAt(const std::vector<std::string>& keyPath,
                                          std::string_view name) {
    hive_node_h node = Find(Root(), keyPath);
    hive_value_h value = node ? Value(node, name) : 0;
    return value ? Data(value) : std::nullopt;
}

std::optional<std::string> Hive::Text(const std::vector<std::string>& keyPath,
                                      std::string_view name) {
    std::optional<HiveValueData> data = DataAt(keyPath, name);
    if (!data || (data->Type != hive_t_REG_SZ && data->Type != hive_t_REG_EXPAND_SZ))
        return std::nullopt;
    return Utf16LeToUtf8(data->Bytes.data(), data->Bytes.size());
}

std::optional<std::uint32_t> Hive::Dword(const std::vector<std::string>& keyPath,
                                         std::string_view name) {
    std::optional<HiveValueData> data = DataAt(keyPath, name);
    return data ? DwordOf(*data) : std::nullopt;
}

std::optional<std::uint32_t> DwordOf(const HiveValueData& data) {
    if (data.Type != hive_t_REG_DWORD || data.Bytes.size() != 4)
        return std::nullopt;
    return ReadLe32(data.Bytes, 0);
}

bool Hive::Tried(const std::function<bool()>& change) {
    const pid_t child = fork();
    if (child == 0) {
        // What hivex says as it aborts is no message for the user: the
        // change is refused with its reason. A fault ends the child by its
        // signal, with no handler of the program's run on the copy.
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        for (int fault : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            signal(fault, SIG_DFL);
        _exit(change() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool Hive::Changing(bool done, bool deletesKeys) {
    if (!done || deletesKeys) {
        lastFound_.clear();
        indexes_.clear();
        readNames_.clear();
    }
    if (!done) {
        broken_ = true;
        return false;
    }
    changed_ = true;
    return true;
}

bool Hive::WalksWhole() {
    if (!walksWhole_)
        walksWhole_ = WalksWholeFromRoot(*this);
    return *walksWhole_;
}

ChangeResult Hive::DeleteKey(hive_node_h node) {
    if (node == Root() || access_ != HiveAccess::ReadWrite)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    if (!WalksWhole())
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    const HiveWalk tree = WalkKeyTree(*this, node, WalkPurpose::Change, MaxKeysPerFinding);
    if (!tree.Whole())
        return ChangeResult::Failed(tree.Problem);
    auto deletion = [&] { return hivex_node_delete_child(hive_, node) == 0; };
    if (!Tried(deletion))
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    if (!Changing(deletion(), true))
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    for (hive_node_h key : tree.Keys)
        exactNames_.erase(key);
    return ChangeResult::Done();
}

ChangeResult Hive::DeleteValue(hive_node_h node, std::string_view name) {
    if (access_ != HiveAccess::ReadWrite)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    if (!WalksWhole())
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    // hivex replaces a key's values as a whole: set all the others again.
    std::unique_ptr<hive_value_h, Freed> values(hivex_node_values(hive_, node));
    if (!values)
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    std::size_t count = 0;
    while (values.get()[count])
        ++count;
    // Room for all first: hivex writes each type straight into its entry,
    // and the entries are never copied as hive_type (see Data).
    std::vector<std::string> names;
    std::vector<std::unique_ptr<char, Freed>> data;
    std::vector<hive_set_value> kept;
    names.reserve(count);
    data.reserve(count);
    kept.reserve(count);
    bool found = false;
    for (hive_value_h* value = values.get(); *value; ++value) {
        std::unique_ptr<char, Freed> key(hivex_value_key(hive_, *value));
        if (!key)
            return ChangeResult::Failed(SurvivalReason::DamagedHive);
        if (!found && SameTextAscii(key.get(), name)) {
            found = true;
            continue;
        }
        hive_set_value& entry = kept.emplace_back();
        data.emplace_back(hivex_value_value(hive_, *value, &entry.t, &entry.len));
        if (!data.back())
            return ChangeResult::Failed(SurvivalReason::DamagedHive);
        entry.key = names.emplace_back(key.get()).data();
        entry.value = data.back().get();
    }
    auto change = [&] {
        return hivex_node_set_values(hive_, node, kept.size(), kept.data(), 0) == 0;
    };
    if (!found)
        return ChangeResult::Failed(SurvivalReason::Other); // no such value
    if (!Tried(change) || !Changing(change(), false))
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    return ChangeResult::Done();
}

ChangeResult Hive::AddKey(hive_node_h parent, std::string_view name, hive_node_h& added) {
    added = 0;
    if (access_ != HiveAccess::ReadWrite)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    const std::u16string units = Utf8ToUtf16(name);
    const bool standIn = HasUnpairedSurrogate(units);
    const std::string given = standIn ? Utf16ToUtf8(StandInName(units)) : std::string(name);
    hive_node_h child = 0;
    int error = 0;
    auto change = [&] {
        child = hivex_node_add_child(hive_, parent, given.c_str());
        error = child != 0 ? 0 : errno;
        return child != 0;
    };
    if (!WalksWhole() || !Tried(change))
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    if (!Changing(change(), false))
        return ChangeResult::Failed(SurvivalReason::DamagedHive, SystemError::Errno(error));
    if (!IsAsciiText(name))
        exactNames_[child] = Utf16ToUtf8(units);
    if (auto index = indexes_.find(parent); index != indexes_.end())
        index->second.try_emplace(UnicodeUpper(KeyName(child)), child);
    added = child;
    return ChangeResult::Done();
}

ChangeResult Hive::SetValue(hive_node_h node, std::string_view name, std::uint32_t type,
                            const std::vector<std::uint8_t>& data) {
    if (access_ != HiveAccess::ReadWrite)
        return ChangeResult::Failed(SurvivalReason::AccessDenied);
    std::string key(name);
    std::vector<std::uint8_t> bytes = data;
    hive_set_value value{key.data(), hive_t_REG_NONE, bytes.size(),
                         reinterpret_cast<char*>(bytes.data())};
    // The type as the number it is, never converted to hive_type (see Data).
    std::memcpy(&value.t, &type, sizeof type);
    auto change = [&] { return hivex_node_set_value(hive_, node, &value, 0) == 0; };
    if (!WalksWhole() || !Tried(change) || !Changing(change(), false))
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    return ChangeResult::Done();
}

ChangeResult Hive::Save() {
    if (broken_)
        return ChangeResult::Failed(SurvivalReason::DamagedHive);
    // A name of its own beside the hive, made here in the folder the hive was
    // found in (never one the drive already holds, such as a link put
    // there), which hivex then writes through the descriptor.
    OrErrno<NewEntry> fresh = CreateNewFile(folder_.Get(), name_);
    if (!fresh)
        return FailureOf(fresh.Error());
    const int fd = fresh->Fd.Get();
    // Why, taken before the new file goes (unlinkat may set errno itself).
    auto discard = [&](ChangeResult why) {
        unlinkat(folder_.Get(), fresh->Name.c_str(), 0);
        return why;
    };
    // The new file takes the old one's place with its owner and mode, where
    // the mount keeps them, and its Windows permissions: ntfs-3g gives a new
    // file Everyone full control, which a hive must never have.
    struct stat original;
    if (fstat(file_.Get(), &original) == 0) {
        (void)!fchown(fd, original.st_uid, original.st_gid);
        (void)!fchmod(fd, original.st_mode & 07777);
    }
    std::string descriptor;
    const NtfsSecurityResult kept = ReadNtfsSecurity(file_.Get(), descriptor);
    if (kept == NtfsSecurityResult::Failed ||
        (kept == NtfsSecurityResult::Done &&
         WriteNtfsSecurity(fd, descriptor) != NtfsSecurityResult::Done))
        return discard(ChangeResult::Failed(SurvivalReason::Other));
    // hivex raises both sequence numbers as it writes, so the new file reads
    // as cleanly closed, to Windows and to a later clean (seen: a restore
    // right after a clean opens every hive it wrote for changes). Never
    // hivex_commit(hive_, NULL, 0): hivex 1.3.23 then opens the name it was
    // opened by with O_TRUNC and writes the hive over itself in place (seen
    // with strace: the same inode, truncated, then written), so a failure
    // part way would leave half a hive.
    // The exact names go over their stand-ins before the file is in place.
    if (hivex_commit(hive_, ThroughFd(fd).c_str(), 0) != 0)
        return discard(FailureOf(errno));
    if (ChangeResult exact =
            exactNames_.empty() ? ChangeResult::Done() : WriteExactNames(fd, exactNames_);
        !exact)
        return discard(exact);
    if (!ReadsBackWhole(fd))
        return discard(ChangeResult::Failed(SurvivalReason::DamagedHive));
    if (fsync(fd) != 0 ||
        renameat(folder_.Get(), fresh->Name.c_str(), folder_.Get(), name_.c_str()) != 0)
        return discard(FailureOf(errno));
    // The rename itself is on the disk once the folder is.
    fsync(folder_.Get());
    file_ = std::move(fresh->Fd); // the file the hive is read from from now on
    changed_ = false;
    return ChangeResult::Done();
}

} // namespace quorvex::offline
