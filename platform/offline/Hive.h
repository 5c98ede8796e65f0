#pragma once
// One registry hive file, open through libhivex. Key names are matched as
// the registry compares them: without regard to case, each UTF-16 unit by
// the simple upper-case mapping of Unicode. A key name may hold any 16-bit
// units, as Windows allows; it is kept exact (WTF-8), also where hivex
// cannot carry it (KeyNameCells.h).
//
// Changes are made the safe way: hivex makes them in memory, Save writes
// the hive to a new file beside the original, flushes it to the disk, and
// only then renames it over the original. A failure at any point leaves
// the original as it was; a new file that a killed save left behind is
// removed when the hive is next opened for changes.
#include "engine/core/SystemServices.h"
#include "platform/offline/KeyNameCells.h"
#include "platform/offline/OpenFile.h"

#include <hivex.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvex::offline {

// What the first bytes of a registry file say about it.
struct HiveHeader {
    bool IsHive = false; // "regf": a Windows NT hive
    // Windows raises the first before it writes and the second after: a hive
    // it did not finish writing (fast startup, hibernation, a crash) keeps
    // them apart, and its newest changes may still be in the log files.
    std::uint32_t Sequence1 = 0;
    std::uint32_t Sequence2 = 0;
    bool CleanlyClosed() const { return Sequence1 == Sequence2; }
};

// Read from the start of an open file; one too short reads as no hive.
HiveHeader ReadHiveHeader(int file);

struct HiveValueData {
    // As stored: Windows uses types beyond hivex's list (0xFFFF0012).
    std::uint32_t Type = hive_t_REG_NONE;
    std::string Bytes;
};

// The number a REG_DWORD holds (little-endian); nullopt for any other data.
std::optional<std::uint32_t> DwordOf(const HiveValueData& data);

enum class HiveAccess { Read, ReadWrite };

class Hive {
  public:
    // A file opened already, in its folder, where Save writes; path is its
    // path on this machine, for messages. nullptr when hivex cannot read it.
    static std::unique_ptr<Hive> Open(FileInFolder file, std::string path, HiveAccess access);
    // A file by its path alone.
    static std::unique_ptr<Hive> Open(const std::string& path,
                                      HiveAccess access = HiveAccess::Read);
    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    const std::string& Path() const { return path_; }
    hive_node_h Root() const { return hivex_root(hive_); }
    // The sub-key of that name; 0 when there is none.
    hive_node_h Child(hive_node_h node, std::string_view name);
    // The key at the end of the path from node; 0 when a part is missing.
    // From the root, the keys of the path found last are taken again as far
    // as its names are the same: a walk that names each key by its path
    // looks up only the last name, below its parent.
    hive_node_h Find(hive_node_h node, const std::vector<std::string>& parts);
    std::vector<std::string> ChildNames(hive_node_h node);
    std::vector<hive_node_h> Children(hive_node_h node);
    std::size_t SubKeyCount(hive_node_h node);
    // The key's name (WTF-8), exact also where hivex cannot convert it.
    std::string KeyName(hive_node_h node);
    // The data of every value of the key can be read.
    bool ValuesReadable(hive_node_h node);
    std::vector<std::string> ValueNames(hive_node_h node);
    // hivex converts the name of every value of the key (ValueNames gives
    // "" for one it cannot, which is no name of that value).
    bool ValueNamesReadable(hive_node_h node);
    // The value of that name ("" the default value); 0 when there is none.
    hive_value_h Value(hive_node_h node, std::string_view name);
    std::optional<HiveValueData> Data(hive_value_h value);
    // A text value (REG_SZ or REG_EXPAND_SZ) of the key at the path.
    std::optional<std::string> Text(const std::vector<std::string>& keyPath, std::string_view name);
    // A REG_DWORD value of the key at the path.
    std::optional<std::uint32_t> Dword(const std::vector<std::string>& keyPath,
                                       std::string_view name);

    // Changes, kept in memory until Save; false on a hive opened for
    // reading. Each is tried first in a child process, on its copy of the
    // hive: hivex aborts the program on some damage, and fails part way
    // on other damage, leaving the hive half changed. A change that fails
    // there is not made; one that still fails part way here leaves the
    // hive broken, and Save refuses it.
    // A hive that does not walk whole as it was opened (see Save) takes no
    // change: it could never be saved.
    // A key goes with all it holds (walked first: WalkKeyTree); the root stays.
    ChangeResult DeleteKey(hive_node_h node);
    ChangeResult DeleteValue(hive_node_h node, std::string_view name);
    // Adds the sub-key, answered in added (0 when it cannot be added).
    ChangeResult AddKey(hive_node_h parent, std::string_view name, hive_node_h& added);
    // Adds the value, or replaces the one of that name.
    ChangeResult SetValue(hive_node_h node, std::string_view name, std::uint32_t type,
                          const std::vector<std::uint8_t>& data);
    bool Changed() const { return changed_; }
    // Refused, and the original untouched, when the hive is broken, when the
    // new file does not read back whole (every key met once, the data of
    // every value read), or cannot be written in full or put in its place.
    ChangeResult Save();
    // Reads the file again, forgetting every change not saved; refused when
    // it can no longer be read (the hive then keeps its changes in memory).
    ChangeResult DropChanges();

    // The file's path as the installation's Windows writes it, where known.
    const std::string& WindowsPath() const { return windowsPath_; }
    void SetWindowsPath(std::string path) { windowsPath_ = std::move(path); }

  private:
    Hive(hive_h* hive, FileInFolder file, ExactKeyNames exactNames, std::string path,
         HiveAccess access)
        : hive_(hive), folder_(std::move(file.Folder)), name_(std::move(file.Name)),
          file_(std::move(file.File)), exactNames_(std::move(exactNames)), path_(std::move(path)),
          access_(access) {}
    // Runs the change in a child process first (see DeleteKey); false when
    // it failed or ended the child there, and then it is not made here.
    bool Tried(const std::function<bool()>& change);
    // Takes note of a change made here: done, or the hive is broken. One
    // that deletes keys forgets what was read of every key: their cells may
    // be used anew. Adding a key or setting values moves no key, so what
    // was read stays true (an added key goes into its parent's index).
    bool Changing(bool done, bool deletesKeys);
    // Walked once, before the first change.
    bool WalksWhole();
    using ChildIndex = std::unordered_map<std::string, hive_node_h>;
    const ChildIndex& IndexOf(hive_node_h node);
    std::optional<HiveValueData> DataAt(const std::vector<std::string>& keyPath,
                                        std::string_view name);
    // Whether every value of the key passes the test; unlisted where the
    // key's values cannot be listed.
    template <typename Test> bool EveryValue(hive_node_h node, bool unlisted, Test test);

    hive_h* hive_;
    UniqueFd folder_;  // where the file was found, held open
    std::string name_; // the file's name there
    UniqueFd file_;    // what DropChanges reads again
    // The keys whose cells hivex does not hold as Windows needs them.
    ExactKeyNames exactNames_;
    std::string path_;
    HiveAccess access_;
    std::string windowsPath_;
    // Sub-keys by upper-case name, for keys with many of them: the class
    // sweep looks up every class of a key that holds tens of thousands.
    std::unordered_map<hive_node_h, ChildIndex> indexes_;
    // Names hivex cannot convert, read from the file once per key.
    std::unordered_map<hive_node_h, std::string> readNames_;
    // The path Find found last from the root: each name with its key.
    std::vector<std::pair<std::string, hive_node_h>> lastFound_;
    bool changed_ = false;
    bool broken_ = false;
    std::optional<bool> walksWhole_;
};

} // namespace quorvex::offline
