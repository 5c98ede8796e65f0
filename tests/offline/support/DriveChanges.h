#pragma once
// What a clean did to a drive, as lines a test compares with an expected
// text: files and registry keys and values removed, added or changed.
#include <map>
#include <string>

namespace quorvex::offline::fixtures {

// Every key and value of every hive on the drive (the files of a folder
// state that start with "regf"), outside the backups: "<hive file>::\A\B"
// for a key, "<hive file>::\A\B > name" for a value (its type and bytes).
std::map<std::string, std::string> RegistryState(const std::map<std::string, std::string>& files);

// One line per difference, in order: "removed X" (not for what lies in a
// removed folder or key), "added X", "changed X". Backup folder names are
// written "<backup>".
std::string Changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after);

// The backups left out, with the folders made to hold them (".../Quorvex",
// ".../Quorvex/Backup").
std::map<std::string, std::string> WithoutBackups(std::map<std::string, std::string> state);

} // namespace quorvex::offline::fixtures
