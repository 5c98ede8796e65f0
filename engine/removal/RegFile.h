#pragma once
// The text of a registry file as regedit writes and imports it ("Windows
// Registry Editor Version 5.00"): the backup keeps the keys and values it
// removes in that form, so a user can also put them back by hand.
#include "engine/core/SystemServices.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct RegFileValue {
    std::string Name; // empty: the default value, written "@"
    RegValue Value;
    bool operator==(const RegFileValue&) const = default;
};

struct RegFileKey {
    std::string Path; // with its root: "HKEY_LOCAL_MACHINE\Software\Cydoor"
    std::vector<RegFileValue> Values;
    bool operator==(const RegFileKey&) const = default;
};

// The file's text (UTF-8 here; the file itself is UTF-16LE after a byte-order
// mark, as regedit writes it), CR LF line ends.
std::string FormatRegFile(const std::vector<RegFileKey>& keys);
// The keys alone, as appended to a file that has its header.
std::string FormatRegFileKeys(const std::vector<RegFileKey>& keys);
// nullopt when the text is not such a file or a line cannot be read.
std::optional<std::vector<RegFileKey>> ParseRegFile(std::string_view text);

// A value's name that the format can carry and a restore can give back:
// any but one holding a null character, where the system's calls end a name.
bool RegFileCanName(std::string_view name);
// The same for a key's path, whose "[...]" line has no escapes: no line
// break either.
bool RegFileCanNameKey(std::string_view path);

// The file's bytes and back; a key appended only in part is left out.
std::string EncodeRegFile(std::string_view text);
std::optional<std::string> DecodeRegFile(std::string_view bytes);
// The bytes of keys appended to a file: no byte-order mark.
std::string EncodeRegFileKeys(std::string_view text);
// The file up to the end of its last whole key: a key appended only in part
// (a kill, a full disk) is cut away.
std::string_view WholeRegFileKeys(std::string_view bytes);

} // namespace quorvex
