#include "engine/removal/BackupTrust.h"

#include "engine/core/BackupLocation.h"
#include "engine/core/SecurityDescriptor.h"
#include "engine/core/Text.h"
#include "engine/removal/Backup.h"
#include "engine/removal/RestoreRules.h"

#include <optional>

namespace quorvex {

namespace {

using State = SecurityReading::State;

// What can be wrong with a folder, each mended its own way.
constexpr std::string_view IsALink = "is a link to another place";
constexpr std::string_view CannotBeCreated = "cannot be created";
constexpr std::string_view IsNotAFolder = "is not a folder";

constexpr std::string_view NoWindowsPermissions =
    "This drive keeps no Windows permissions: backup folders cannot be made private, "
    "and their permissions are not checked.";

std::string Named(const std::string& sid) {
    struct Known {
        std::string_view Sid, Name;
    };
    static constexpr Known names[] = {{SidEveryone, "Everyone"},
                                      {SidUsers, "Users"},
                                      {"S-1-5-11", "Authenticated Users"},
                                      {"S-1-5-32-546", "Guests"},
                                      {"S-1-5-4", "INTERACTIVE"}};
    for (const Known& known : names)
        if (sid == known.Sid)
            return std::string(known.Name) + " (" + sid + ")";
    return sid.empty() ? std::string("an entry of an unknown kind") : sid;
}

bool Trusted(const std::string& sid, std::string_view runningUserSid) {
    return sid == SidSystem || sid == SidAdministrators || sid == SidCreatorOwner ||
           (!runningUserSid.empty() && sid == runningUserSid);
}

// What a rule counts: the rights, and whether entries meant only for what
// a folder holds (inherit-only) count on the folder itself, as they do for
// a backup folder whose new entries get them.
struct Rule {
    std::uint32_t Rights;
    bool CountsInheritOnly;
    bool TrustsInstaller;
};
constexpr Rule BackupRule{RightsThatChange, true, false};
constexpr Rule WayRule{RightsThatRedirect, false, true};

// An entry that gives someone untrusted one of the rule's rights; inherited
// ones count unless onlyExplicit.
const AccessEntry* EntryLettingOthers(const SecurityDescriptor& descriptor,
                                      std::string_view runningUserSid, const Rule& rule,
                                      bool onlyExplicit = false) {
    for (const AccessEntry& entry : descriptor.Dacl)
        if (entry.Type != AceAccessDenied && (entry.Mask & rule.Rights) &&
            !Trusted(entry.Sid, runningUserSid) &&
            !(rule.TrustsInstaller && entry.Sid == SidTrustedInstaller) &&
            !(onlyExplicit && (entry.Flags & AceInherited)) &&
            (rule.CountsInheritOnly || !(entry.Flags & AceInheritOnly)))
            return &entry;
    return nullptr;
}

// What is wrong with a descriptor read from the disk, by the rights that
// count; empty when nothing.
std::string DescriptorProblem(const SecurityReading& reading, std::string_view runningUserSid,
                              const Rule& rule) {
    if (reading.ReparsePoint)
        return std::string(IsALink);
    switch (reading.Status) {
    case State::Missing:
        return "does not exist";
    case State::Unreadable:
        return "has permissions that cannot be read";
    case State::NotKept:
        return {};
    case State::Known:
        break;
    }
    auto descriptor = ParseSecurityDescriptor(reading.Descriptor);
    if (!descriptor)
        return "has permissions that cannot be read";
    if (!Trusted(descriptor->OwnerSid, runningUserSid) &&
        !(rule.TrustsInstaller && descriptor->OwnerSid == SidTrustedInstaller))
        return "belongs to " + Named(descriptor->OwnerSid) + ", not to the Administrators";
    if (!descriptor->DaclPresent)
        return "has no access list, so everyone may change it";
    if (const AccessEntry* entry = EntryLettingOthers(*descriptor, runningUserSid, rule))
        return "lets " + Named(entry->Sid) + " change it";
    return {};
}

// A root folder made by an older version: owned by someone trusted, with no
// permission set on it by hand that lets others change it. Its inherited
// permissions are replaced by the private ones.
bool MadeByOlderVersion(const SecurityReading& reading, std::string_view runningUserSid) {
    auto descriptor = ParseSecurityDescriptor(reading.Descriptor);
    return descriptor && !reading.ReparsePoint && reading.Directory &&
           Trusted(descriptor->OwnerSid, runningUserSid) && descriptor->DaclPresent &&
           !descriptor->DaclProtected &&
           !EntryLettingOthers(*descriptor, runningUserSid, BackupRule, true);
}

std::string Mend(const std::string& folder, const std::string& problem) {
    if (problem == IsALink)
        return "delete the link " + folder +
               " (what it leads to stays as it is), then run Quorvex again: it makes the "
               "folder anew, open to SYSTEM and the Administrators only.";
    if (problem == CannotBeCreated || problem == IsNotAFolder)
        return "remove what stands in the way of " + folder +
               " and run Quorvex again as an administrator.";
    return "move the backups you want to keep out of " + folder +
           " into a folder only the Administrators can change" +
           ", delete the folder, then run Quorvex again: it makes the folder anew, open to "
           "SYSTEM and the Administrators only.";
}

std::string RootRefusal(const std::string& folder, const std::string& problem) {
    return "Quorvex cannot keep its backup safely: " + folder + " " + problem +
           ". Nothing was changed.\r\nTo mend it, " + Mend(folder, problem);
}

// The root folders from the top; each is made, secured and checked in turn.
TrustCheck PrepareRoot(FileServices& system, bool create) {
    TrustCheck check;
    const std::string appData = system.CommonAppDataDirectory();
    // The system's own folder, there on every Windows but a bare test drive.
    if (create && !system.DirectoryExists(appData))
        system.CreateFolder(appData);
    if (system.ReadSecurity(appData).ReparsePoint)
        return {RootRefusal(appData, std::string(IsALink)), {}};
    const std::string user = system.RunningUserSid();
    const std::string descriptor = FormatSecurityDescriptor(PrivateFolderDescriptor());
    for (const std::string& folder : {appData + "\\Quorvex", BackupRoot(system)}) {
        SecurityReading reading = system.ReadSecurity(folder);
        if (reading.Status == State::Missing && create) {
            if (!system.CreatePrivateFolder(folder, descriptor))
                return {RootRefusal(folder, std::string(CannotBeCreated)), {}};
            reading = system.ReadSecurity(folder);
        }
        if (reading.Status == State::Missing)
            return {RootRefusal(folder, "does not exist"), {}};
        if (reading.Status == State::NotKept)
            check.Note = NoWindowsPermissions;
        if (reading.Status == State::Known && MadeByOlderVersion(reading, user) &&
            system.SetSecurity(folder, descriptor))
            reading = system.ReadSecurity(folder);
        std::string problem = TrustProblem(reading, user);
        if (problem.empty() && !reading.Directory)
            problem = std::string(IsNotAFolder);
        if (!problem.empty())
            return {RootRefusal(folder, problem), {}};
    }
    return check;
}

// The identity of the backup root, while it is held; nullopt when it cannot
// be held (then no folder lies in it).
std::optional<FileIdentity> RootIdentity(const HeldFolderResult& root) {
    if (!root.Folder)
        return std::nullopt;
    return root.Folder->Way().back().Identity;
}

} // namespace

std::string TrustProblem(const SecurityReading& reading, std::string_view runningUserSid) {
    return DescriptorProblem(reading, runningUserSid, BackupRule);
}

std::string WayProblem(const SecurityReading& reading, std::string_view runningUserSid) {
    return DescriptorProblem(reading, runningUserSid, WayRule);
}

TrustCheck PrepareBackupRoot(FileServices& system) {
    return PrepareRoot(system, true);
}

std::string RestoreRefusal(const std::string& folder, const std::string& whatIsWrong) {
    return "The backup " + folder + " is not restored: " + whatIsWrong +
           ". Nothing was changed.\r\n"
           "A backup that others can change may hold what Quorvex never saved. If an older "
           "Quorvex made it, check its manifest.txt and registry.reg, then put it back by hand: "
           "reg import registry.reg (on 64-bit Windows: reg import registry.reg /reg:32), and "
           "move each item in its items folder back to the place manifest.txt names.";
}

std::string RestoreRefusal(const std::string& folder, const std::string& what,
                           const std::string& problem) {
    return RestoreRefusal(folder, what + " " + problem);
}

std::string RestoreRefusal(const std::string& folder, const HeldFolderResult& notHeld) {
    if (!notHeld.Link.empty())
        return RestoreRefusal(folder, "the folder " + notHeld.Link, std::string(IsALink));
    return RestoreRefusal(folder, "the folder cannot be opened (" + notHeld.Failure.Text() + ")");
}

std::string TooLargeRefusal(const std::string& folder, std::string_view file) {
    return "The backup " + folder + " is not restored: its " + std::string(file) +
           " is larger than any removal writes, so it was not read. Nothing was changed.";
}

TrustCheck CheckHeldBackup(FileServices& system, const HeldFolder& backup) {
    TrustCheck check;
    const std::vector<HeldFolder::Step>& way = backup.Way();
    const std::string& folder = way.back().Path;
    const std::string user = system.RunningUserSid();
    // Decided by identity, not by the text of a path: a short name or
    // another form of the root's path reaches the same folder.
    const HeldFolderResult root = system.HoldFolder(BackupRoot(system));
    const std::optional<FileIdentity> rootIdentity = RootIdentity(root);
    if (rootIdentity && way.size() >= 2 && way[way.size() - 2].Identity == *rootIdentity) {
        check = PrepareRoot(system, false);
        if (!check)
            return check;
    } else {
        // A backup kept elsewhere: nobody else may aim any folder on its way.
        for (std::size_t i = 0; i + 1 < way.size(); ++i)
            if (std::string problem = WayProblem(way[i].Security, user); !problem.empty())
                return {RestoreRefusal(folder, "the folder " + way[i].Path, problem), {}};
    }
    const SecurityReading& reading = way.back().Security;
    if (std::string problem = TrustProblem(reading, user); !problem.empty())
        return {RestoreRefusal(folder, "the folder", problem), {}};
    if (reading.Status == State::NotKept)
        check.Note = NoWindowsPermissions;
    return check;
}

TrustCheck CheckBackupToRestore(FileServices& system, const std::string& folder) {
    HeldFolderResult held = system.HoldFolder(folder);
    if (held.Missing)
        return {}; // no backup there to read
    if (!held.Folder)
        return {RestoreRefusal(folder, held), {}};
    return CheckHeldBackup(system, *held.Folder);
}

} // namespace quorvex
