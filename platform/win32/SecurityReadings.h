#pragma once
// A security reading from what a call of the GetFileSecurityW shape fills
// in: by path, or through an open handle (GetKernelObjectSecurity).
#include "engine/core/SystemServices.h"
#include "platform/win32/WinApi.h"

#include <cstdint>
#include <vector>

namespace quorvex::win32 {

constexpr SECURITY_INFORMATION DescriptorParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// attributes: the entry's, as read; read(buffer, size, &needed) fills in
// the self-relative descriptor of DescriptorParts.
template <typename Read> SecurityReading ReadingOf(DWORD attributes, Read read) {
    SecurityReading reading;
    reading.Directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    reading.ReparsePoint = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    reading.Status = SecurityReading::State::Unreadable;
    if (reading.ReparsePoint)
        return reading; // what a link leads to is not read
    // Most descriptors fit a first buffer of 1 KiB: one call, not a first
    // one for the size.
    std::vector<std::uint64_t> buffer(128);
    DWORD needed = 0;
    if (!read(buffer.data(), static_cast<DWORD>(buffer.size() * 8), &needed)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0)
            return reading;
        buffer.assign(needed / 8 + 1, 0);
        if (!read(buffer.data(), needed, &needed))
            return reading;
    }
    reading.Status = SecurityReading::State::Known;
    reading.Descriptor.assign(reinterpret_cast<const char*>(buffer.data()),
                              GetSecurityDescriptorLength(buffer.data()));
    return reading;
}

} // namespace quorvex::win32
