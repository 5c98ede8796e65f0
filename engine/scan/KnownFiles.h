#pragma once
// The thirty file names the four families install, and which of them a
// directory entry answers to.
#include "engine/core/Finding.h"
#include "engine/core/SystemServices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

struct KnownFile {
    std::string_view Name;
    std::uint8_t Family;
    std::string_view Label; // starts the log line, the path follows directly
};

inline constexpr std::array<KnownFile, 30> KnownFiles{{
    {"CD_LOAD.EXE", FamilyCydoor, "Cydoor file:"},
    {"CD_CLINT.DLL", FamilyCydoor, "Cydoor file:"},
    {"CD_SWF.DLL", FamilyCydoor, "Cydoor file:"},
    {"COMET.DLL", FamilyCometCursor, "CometCursor file:"},
    {"CSUNINST.EXE", FamilyCometCursor, "CometCursor file:"},
    {"CMET3260.DLL", FamilyCometCursor, "CometCursor file:"},
    {"NP32COMET.DLL", FamilyCometCursor, "CometCursor file:"},
    {"NPCOMET190.PAK", FamilyCometCursor, "CometCursor file:"},
    {"MCC_INSTALL.EXE", FamilyCometCursor, "CometCursor file:"},
    {"MYCOMETCURSOR.EXE", FamilyCometCursor, "CometCursor file:"},
    {"COMETPLUG.CLASS", FamilyCometCursor, "CometCursor file:"},
    {"tsad.dll", FamilyTimeSink, "Conducent/Timesink file:"},
    {"vcpdll.dll", FamilyTimeSink, "Conducent/Timesink file:"},
    {"tsadbot.exe", FamilyTimeSink, "Conducent/Timesink file:"},
    {"CtInstall.exe", FamilyTimeSink, "Conducent/Timesink file:"},
    {"SimpleRegistration.dll", FamilyTimeSink, "Conducent/Timesink file:"},
    {"TSUninstaller.exe", FamilyTimeSink, "Conducent/Timesink file:"},
    {"aDimage.dll", FamilyAureate, "AureateFile:"},
    {"Amcis2.dll", FamilyAureate, "AureateFile:"},
    {"advert.dll", FamilyAureate, "AureateFile:"},
    {"amcis.dll", FamilyAureate, "AureateFile:"},
    {"tadimage.dll", FamilyAureate, "AureateFile:"},
    {"htmdeng.exe", FamilyAureate, "AureateFile:"},
    {"msipcsv.exe", FamilyAureate, "AureateFile:"},
    {"ipcclient.dll", FamilyAureate, "AureateFile:"},
    {"anadscb.ocx", FamilyAureate, "AureateFile:"},
    {"anadsc.ocx", FamilyAureate, "AureateFile:"},
    {"advert203.ocx", FamilyAureate, "AureateFile:"},
    {"advertx.ocx", FamilyAureate, "AureateFile:"},
    {"tfde.dll", FamilyAureate, "AureateFile:"},
}};

// Bit r set: a lookup by the name of row r of KnownFiles returns the entry.
using KnownFileRows = std::uint32_t;
static_assert(KnownFiles.size() <= 32);

// The rows whose name equals the entry's long or short name, letter case
// aside: a lookup by name matches either name and returns the entry once.
KnownFileRows MatchKnownFiles(const FindData& entry);

// An entry of a folder that answers to at least one known name.
struct KnownFileEntry {
    std::string Name; // long name, as the file system reports it
    KnownFileRows Rows = 0;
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
