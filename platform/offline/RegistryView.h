#pragma once
// Which hive, and which key in it, a registry path names for a 32-bit
// program on the installation, as the live program sees its registry
// (always the 32-bit view). A view shows either the machine's part of the
// registry or one profile's, so that every key is met in exactly one of
// them and a finding can tell whose it is:
//   machine:  HKLM\Software (SOFTWARE), HKU\.DEFAULT (DEFAULT), and the
//             classes root of HKLM\Software\Classes; and each profile as
//             Windows shows a loaded one: HKU\<SID> and HKU\<SID>_Classes,
//             the names a removal and a restore use for a profile's keys;
//   profile:  HKCU (NTUSER.DAT), HKCU\Software\Classes and the classes
//             root of UsrClass.dat.
// Windows shows a user the classes root as both merged, the user's keys
// first; checking the two halves apart finds a class the user registered
// over the machine's in both places, and both must go.
#include "engine/core/SystemServices.h"
#include "platform/offline/Installation.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvex::offline {

struct HiveKeyPath {
    Hive* In = nullptr;
    std::vector<std::string> Parts; // below the hive's root
};

class RegistryView {
  public:
    // profile: an index into installation.Profiles; nullopt for the machine.
    RegistryView(Installation& installation, std::optional<std::size_t> profile)
        : installation_(installation), profile_(profile) {}

    // nullopt where this view shows nothing.
    std::optional<HiveKeyPath> Locate(RegRoot root, const std::vector<std::string>& parts) const;

  private:
    std::optional<HiveKeyPath> MachineSoftware(std::vector<std::string> belowSoftware) const;
    std::optional<HiveKeyPath> UserClasses(std::vector<std::string> belowClasses) const;
    // HKU\<SID>\... and HKU\<SID>_Classes\... of a profile.
    std::optional<HiveKeyPath> ProfileUnderUsers(const std::vector<std::string>& parts) const;

    Installation& installation_;
    std::optional<std::size_t> profile_;
};

} // namespace quorvex::offline
