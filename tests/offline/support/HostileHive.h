#pragma once
// Hives no Windows writes, as a hostile disk holds them: a hive from the
// fixtures' writer (HiveImage.h) with cells pointed where an attacker
// points them. Keys are found by name, so each name in such a fixture is
// its own.
#include "offline/support/HiveImage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::offline::fixtures {

class HostileHive {
  public:
    explicit HostileHive(const HiveKey& root) : image_(HiveBytes(root)) {}

    // The entry at index (in upper-case name order) of parent's sub-key
    // list leads to target instead: back up the tree, or to a sibling
    // already listed.
    HostileHive& PointSubKey(std::string_view parent, std::size_t index, std::string_view target);
    // The key's class name lies inside the key's own cell, not at a cell
    // of its own.
    HostileHive& ClassNameInsideCell(std::string_view key);

    // The key's name read as UTF-16 of three bytes: half a unit too many.
    HostileHive& NameOfThreeBytes(std::string_view key);

    // The value's name of two letters read as one UTF-16 unit, an unpaired
    // surrogate: Windows allows it, hivex cannot convert it.
    HostileHive& ValueNameOfLoneSurrogate(std::string_view value);

    // The key of a name of two letters, its sub-key list entry led to a
    // copy of its cell at the file's end, in a bin of its own, that cell
    // bytes long and the name read as one UTF-16 unit, an unpaired
    // surrogate: hivex cannot convert it, and reads such a name from the
    // cell's every byte.
    HostileHive& LoneSurrogateKeyInBigCell(std::string_view key, std::string_view parent,
                                           std::size_t bytes);

    // Each of the keys takes from's sub-key list as its own: one list, and
    // the keys in it, under all of them.
    HostileHive& ShareSubKeys(std::string_view from, const std::vector<std::string>& keys);

    bool Write(const std::string& path) const;

  private:
    // The file offset of the key cell of that name; throws when none.
    std::size_t KeyCell(std::string_view name) const { return Cell("nk", name); }
    // The file offset of the cell of that kind ("nk", "vk") and name.
    std::size_t Cell(std::string_view kind, std::string_view name) const;

    std::vector<std::uint8_t> image_;
};

// A chain of keys, each the only sub-key of the one above: "Deep0\Deep1\...".
HiveKey KeyChain(std::size_t depth);

} // namespace quorvex::offline::fixtures
