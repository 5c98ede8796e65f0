#include "platform/offline/NtfsSecurity.h"

#include "engine/core/SecurityDescriptor.h"

#include <cerrno>

#include <sys/xattr.h>

namespace quorvex::offline {

namespace {

constexpr const char* Attributes[] = {"system.ntfs_acl", "system.ntfs_security"};
constexpr std::size_t FirstReadBytes = 4096;

bool NotKept(int error) {
    return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace

NtfsSecurityResult ReadNtfsSecurity(int fd, std::string& descriptor) {
    for (const char* name : Attributes) {
        // Most descriptors fit the first read; a larger one is asked its size.
        descriptor.resize(FirstReadBytes);
        ssize_t got = fgetxattr(fd, name, descriptor.data(), descriptor.size());
        if (got < 0 && errno == ERANGE) {
            const ssize_t size = fgetxattr(fd, name, nullptr, 0);
            if (size < 0)
                return NtfsSecurityResult::Failed;
            descriptor.resize(static_cast<std::size_t>(size));
            got = fgetxattr(fd, name, descriptor.data(), descriptor.size());
        }
        if (got < 0) {
            descriptor.clear();
            if (NotKept(errno))
                continue;
            return NtfsSecurityResult::Failed;
        }
        descriptor.resize(static_cast<std::size_t>(got));
        return NtfsSecurityResult::Done;
    }
    descriptor.clear();
    return NtfsSecurityResult::NotKept;
}

NtfsSecurityResult WriteNtfsSecurity(int fd, const std::string& descriptor) {
    for (const char* name : Attributes) {
        if (fsetxattr(fd, name, descriptor.data(), descriptor.size(), 0) == 0)
            return NtfsSecurityResult::Done;
        if (!NotKept(errno))
            return NtfsSecurityResult::Failed;
    }
    return NtfsSecurityResult::NotKept;
}

std::optional<std::string> HandedDownNtfsSecurity(int folder, bool entryIsFolder) {
    std::string bytes;
    if (ReadNtfsSecurity(folder, bytes) != NtfsSecurityResult::Done)
        return std::nullopt;
    std::optional<SecurityDescriptor> parent = ParseSecurityDescriptor(bytes);
    if (!parent)
        return std::nullopt;
    SecurityDescriptor entry;
    entry.OwnerSid = parent->OwnerSid;
    entry.GroupSid = parent->GroupSid;
    entry.DaclPresent = true;
    const std::uint8_t handedDown = AceObjectInherit | AceContainerInherit;
    for (AccessEntry ace : parent->Dacl) {
        const bool applies =
            entryIsFolder ? (ace.Flags & handedDown) != 0 : (ace.Flags & AceObjectInherit) != 0;
        // Only entries the writer writes whole; others are left out.
        if (!applies || !WritesWhole(ace))
            continue;
        // A folder hands on what it took; for a file the entry ends there.
        std::uint8_t flags = AceInherited;
        if (entryIsFolder) {
            flags |= ace.Flags & handedDown;
            if (!(ace.Flags & AceContainerInherit))
                flags |= AceInheritOnly;
        }
        ace.Flags = flags;
        entry.Dacl.push_back(std::move(ace));
    }
    std::string written = FormatSecurityDescriptor(entry);
    // Set only what reads back as built: owner and group too.
    if (ParseSecurityDescriptor(written) != entry)
        return std::nullopt;
    return written;
}

} // namespace quorvex::offline
