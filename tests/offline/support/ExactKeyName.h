#pragma once
// Key names Windows allows and hivex cannot write (an unpaired surrogate):
// a fixture makes the key under a stand-in name of the same number of
// UTF-16 units through hivex, then puts the exact name's bytes over the
// stand-in's in the file.
#include <hivex.h>

#include <string>
#include <string_view>

namespace quorvex::offline::fixtures {

// Both names in UTF-8 (the exact one WTF-8). False unless the stand-in's
// UTF-16LE bytes are in the file exactly once and the file is rewritten.
bool PutExactKeyName(const std::string& hivePath, std::string_view standIn, std::string_view exact);

// The UTF-16LE bytes of a name given in WTF-8, as a key cell holds them.
std::string KeyNameBytes(std::string_view name);

// The name bytes of the key cell at node in the bytes of a hive file: a node
// handle is the cell's file offset; the name's length is at +0x4C, the name
// at +0x50.
std::string NameBytesAt(const std::string& file, hive_node_h node);

} // namespace quorvex::offline::fixtures
