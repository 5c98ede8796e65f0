#pragma once
// Key names hivex cannot carry. Windows lets a key name hold any 16-bit
// units, an unpaired surrogate too; hivex converts names through iconv,
// which refuses such a unit both ways. Such a name is read from the key's
// own cell, and a hive opened for changes is handed to hivex with each such
// name under a stand-in of the same length (a private-use unit in place of
// each unpaired surrogate); the exact names go back into the file a save
// writes, before it takes the hive's place.
//
// The layout, measured on hives hivex writes: a node handle is the file
// offset of the key's cell (the first hive bin starts at 0x1000, and the
// offsets the hive itself keeps count from there). The cell: its size at +0
// (negative while in use), "nk" at +4, flags at +6 (0x20: the name in single
// bytes, else UTF-16LE), the parent at +0x14, the sub-key list at +0x20, the
// name's length in bytes at +0x4C and the name at +0x50.
#include "engine/core/ChangeResult.h"

#include <hivex.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvex::offline {

// Exact key names (WTF-8) by node, for the keys whose cells a save puts
// right: those hivex holds under a stand-in, and those added with a name
// beyond ASCII, whose hash hivex takes over the UTF-8 bytes where Windows
// takes it over the upper-case UTF-16 units (and then finds no such key).
using ExactKeyNames = std::unordered_map<hive_node_h, std::string>;

bool HasUnpairedSurrogate(std::u16string_view name);
// The name with each unpaired surrogate U+D800 + n as U+E000 + n.
std::u16string StandInName(std::u16string_view name);

// The name (WTF-8) of the key whose cell is at node in the hive file;
// nullopt when no key cell is there or the file cannot be read.
std::optional<std::string> ReadKeyName(const std::string& hivePath, hive_node_h node);

// Puts a stand-in in the image of a hive file for every name of a key in
// use that holds an unpaired surrogate; the exact names, by node.
ExactKeyNames PutStandIns(std::vector<std::uint8_t>& image);

// Writes the exact names over their stand-ins in the hive file that fd
// holds, and the hash Windows looks each up by in its parent's sub-key
// list. A name whose
// cell no longer holds its stand-in (the key was deleted since) is left.
// Refused, with the errno, when the file cannot be read or written.
ChangeResult WriteExactNames(int fd, const ExactKeyNames& names);

} // namespace quorvex::offline
