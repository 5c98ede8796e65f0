// The permissions of the backup's folders: read, set at creation and set on
// a folder an older version made. Descriptors travel in their self-relative
// form, built and read by the portable code.
//
// Measured under Wine 8.0: a folder's descriptor is made from its Unix mode
// bits and never reads back as protected; its owner is always the Wine user
// (the running user), and SetFileSecurityW/CreateDirectoryW with an owner of
// Administrators succeed and keep the Wine user. A protected DACL of SYSTEM
// and Administrators gives mode 770 (750 at creation), read back as SYSTEM
// and the Wine user; mode 777 reads back with Everyone allowed 0x1301ff.
#include "engine/core/SecurityDescriptor.h"
#include "platform/win32/ChangeFailure.h"
#include "platform/win32/Handles.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/SecurityReadings.h"
#include "platform/win32/Win32SystemServices.h"

#include <cstring>
#include <vector>

namespace quorvex {

namespace {

// A descriptor handed to the system, aligned as the system expects.
class DescriptorBuffer {
  public:
    explicit DescriptorBuffer(std::string_view bytes) : storage_(bytes.size() / 8 + 1) {
        std::memcpy(storage_.data(), bytes.data(), bytes.size());
    }
    PSECURITY_DESCRIPTOR Get() { return storage_.data(); }

  private:
    std::vector<std::uint64_t> storage_;
};

// The same descriptor naming no owner: only an administrator's run may make
// the Administrators the owner; any other keeps itself as the owner.
std::string WithoutOwner(std::string_view bytes) {
    auto descriptor = ParseSecurityDescriptor(bytes);
    if (!descriptor)
        return std::string(bytes);
    descriptor->OwnerSid.clear();
    return FormatSecurityDescriptor(*descriptor);
}

} // namespace

ChangeResult Win32SystemServices::CreatePrivateFolder(std::string_view path,
                                                      std::string_view descriptor) {
    std::wstring full = win32::ToLongPath(path);
    // Made inside its parent held: never through a link on the way.
    win32::HeldFolders way(win32::ParentOf(full), Chains());
    if (!way)
        return win32::Refusal(way);
    for (const std::string& bytes : {std::string(descriptor), WithoutOwner(descriptor)}) {
        DescriptorBuffer buffer(bytes);
        SECURITY_ATTRIBUTES attributes{sizeof attributes, buffer.Get(), FALSE};
        if (CreateDirectoryW(full.c_str(), &attributes))
            return ChangeResult::Done();
        if (GetLastError() != ERROR_INVALID_OWNER)
            break;
    }
    return win32::LastFailure();
}

ChangeResult Win32SystemServices::SetSecurity(std::string_view path, std::string_view descriptor) {
    std::wstring full = win32::ToLongPath(path);
    constexpr SECURITY_INFORMATION dacl =
        DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION;
    DescriptorBuffer buffer(descriptor);
    if (SetFileSecurityW(full.c_str(), OWNER_SECURITY_INFORMATION | dacl, buffer.Get()))
        return ChangeResult::Done();
    if (GetLastError() == ERROR_INVALID_OWNER && SetFileSecurityW(full.c_str(), dacl, buffer.Get()))
        return ChangeResult::Done();
    return win32::LastFailure();
}

SecurityReading Win32SystemServices::ReadSecurity(std::string_view path) {
    std::wstring full = win32::ToLongPath(path);
    SecurityReading reading;
    DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        reading.Status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                             ? SecurityReading::State::Missing
                             : SecurityReading::State::Unreadable;
        return reading;
    }
    return win32::ReadingOf(attributes, [&full](void* buffer, DWORD size, DWORD* needed) {
        return GetFileSecurityW(full.c_str(), win32::DescriptorParts, buffer, size, needed);
    });
}

std::string Win32SystemServices::RunningUserSid() {
    win32::TokenHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive()))
        return {};
    std::vector<std::uint64_t> buffer(64);
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(),
                             static_cast<DWORD>(buffer.size() * 8), &size))
        return {};
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    return SidText(std::string_view(static_cast<const char*>(sid), GetLengthSid(sid)))
        .value_or(std::string());
}

} // namespace quorvex
