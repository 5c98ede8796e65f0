#pragma once
// A Windows installation on a mounted system drive: its folders, the hives
// that make up its registry, and its user profiles, as it describes them
// itself (SystemRoot and the profile list in its SOFTWARE hive).
#include "platform/offline/Hive.h"
#include "platform/offline/MountedDrive.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvex::offline {

// The key of the SOFTWARE hive that says which Windows it is and where.
inline const std::vector<std::string> CurrentVersionKey{"Microsoft", "Windows NT",
                                                        "CurrentVersion"};

struct Profile {
    std::string Sid;               // its key in the profile list: S-1-5-21-...
    std::string Name;              // the profile folder's name
    std::string Folder;            // as Windows writes it: C:\Users\alice
    std::unique_ptr<Hive> User;    // NTUSER.DAT: HKEY_CURRENT_USER
    std::unique_ptr<Hive> Classes; // UsrClass.dat; nullptr where the profile has none
};

struct Installation {
    std::unique_ptr<MountedDrive> Drive;
    std::string WindowsDir; // SystemRoot, as the installation writes it: C:\WINDOWS
    std::string SystemDir;  // what a 32-bit program is told: C:\WINDOWS\system32
    // The machine-wide application data folder: C:\ProgramData, or on
    // 2000/XP C:\Documents and Settings\All Users\Application Data.
    std::string CommonAppData;
    // 64-bit Windows: the keys of 32-bit programs lie under Wow6432Node.
    bool Wow64 = false;
    // Windows 7 and later share HKLM\Software\Classes between both views
    // and redirect only some of its keys; earlier ones redirect all of it.
    bool SharedClasses = false;
    std::unique_ptr<Hive> Software; // HKEY_LOCAL_MACHINE\Software
    std::unique_ptr<Hive> Default;  // HKEY_USERS\.DEFAULT
    // HKEY_LOCAL_MACHINE\SYSTEM, where Windows lists what to delete at its
    // next start: opened for changes only, nullptr where the drive has none.
    std::unique_ptr<Hive> System;
    std::vector<Profile> Profiles; // the users' profiles, in the profile list's order
};

struct OpenedInstallation {
    std::unique_ptr<Installation> Found; // nullptr when Error says why
    std::string Error;
    // Things the user should know that do not stop a scan.
    std::vector<std::string> Warnings;
};

// With ReadWrite the hives are opened for changes (see Hive).
OpenedInstallation OpenInstallation(const std::string& mountPoint,
                                    HiveAccess access = HiveAccess::Read);

struct UnsavedHive {
    std::string WindowsPath;
    ChangeResult Why; // keepOriginal's failure, or the save's
};

// Saves every hive with changes, each after keepOriginal took its file (by
// its Windows path) as it still is. Returns the hives that were not saved:
// their files are left as they were and their changes are dropped.
std::vector<UnsavedHive>
CommitChangedHives(Installation& installation,
                   const std::function<ChangeResult(const std::string&)>& keepOriginal);

} // namespace quorvex::offline
