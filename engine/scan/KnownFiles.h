#pragma once
// The entries of the walked folders that answer to known-file rules
// (ScanRules::MatchKnownFiles), kept for the examination after the walk.
#include "engine/scan/ScanRules.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorvex {

// An entry of a folder that answers to at least one known name.
struct KnownFileEntry {
    std::string Name; // long name, as the file system reports it
    KnownFileRows Rows;
};

// The entries of one folder of FolderList that answer to known names, in
// listing order.
struct FolderKnownFiles {
    std::size_t FolderIndex = 0; // into FolderList
    std::vector<KnownFileEntry> Entries;
};

// Ascending by FolderIndex; folders without such entries are left out.
using KnownFilesByFolder = std::vector<FolderKnownFiles>;

} // namespace quorvex
