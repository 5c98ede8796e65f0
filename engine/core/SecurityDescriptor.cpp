#include "engine/core/SecurityDescriptor.h"

#include "engine/core/LittleEndian.h"

#include <charconv>

namespace quorvex {

namespace {

constexpr std::uint16_t DaclPresentBit = 0x0004;
constexpr std::uint16_t SelfRelativeBit = 0x8000;
constexpr std::uint16_t DaclProtectedBit = 0x1000;
constexpr std::size_t HeaderSize = 20;
constexpr std::size_t AclHeaderSize = 8;
constexpr std::size_t AceHeaderSize = 8;
constexpr std::uint8_t AclRevision = 2;
constexpr std::size_t MaxSubAuthorities = 15;

std::size_t SidLength(std::string_view bytes) {
    return bytes.size() < 8
               ? 0
               : 8 + 4 * static_cast<std::size_t>(static_cast<unsigned char>(bytes[1]));
}

// The SID at an offset; nullopt when it does not fit.
std::optional<std::string> SidAt(std::string_view bytes, std::uint32_t offset) {
    if (offset == 0)
        return std::string();
    if (offset >= bytes.size())
        return std::nullopt;
    return SidText(bytes.substr(offset));
}

std::optional<std::vector<AccessEntry>> ParseAcl(std::string_view bytes, std::uint32_t offset) {
    if (offset + AclHeaderSize > bytes.size())
        return std::nullopt;
    const std::size_t size = ReadLe16(bytes, offset + 2);
    const std::size_t count = ReadLe16(bytes, offset + 4);
    if (size < AclHeaderSize || offset + size > bytes.size())
        return std::nullopt;
    std::string_view acl = bytes.substr(offset, size);
    std::vector<AccessEntry> entries;
    std::size_t at = AclHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (at + AceHeaderSize > acl.size())
            return std::nullopt;
        const std::size_t aceSize = ReadLe16(acl, at + 2);
        if (aceSize < AceHeaderSize + 8 || at + aceSize > acl.size())
            return std::nullopt;
        AccessEntry entry;
        entry.Type = static_cast<std::uint8_t>(acl[at]);
        entry.Flags = static_cast<std::uint8_t>(acl[at + 1]);
        entry.Mask = ReadLe32(acl, at + 4);
        // Entries of other types (object, callback, audit) carry no plain
        // SID here: they keep an empty one, which names no one we trust.
        if (entry.Type == AceAccessAllowed || entry.Type == AceAccessDenied) {
            auto sid = SidText(acl.substr(at + AceHeaderSize, aceSize - AceHeaderSize));
            if (!sid)
                return std::nullopt;
            entry.Sid = *sid;
        }
        entries.push_back(std::move(entry));
        at += aceSize;
    }
    return entries;
}

} // namespace

std::optional<std::string> SidText(std::string_view bytes) {
    const std::size_t length = SidLength(bytes);
    // Windows gives a SID at most 15 sub-authorities, as SidBytes writes them.
    if (length == 0 || length > bytes.size() || bytes[0] != 1 ||
        static_cast<unsigned char>(bytes[1]) > MaxSubAuthorities)
        return std::nullopt;
    std::uint64_t authority = 0;
    for (std::size_t i = 2; i < 8; ++i)
        authority = authority << 8 | static_cast<unsigned char>(bytes[i]);
    std::string text = "S-1-" + std::to_string(authority);
    for (std::size_t at = 8; at < length; at += 4) {
        text += '-';
        text += std::to_string(ReadLe32(bytes, at));
    }
    return text;
}

std::optional<std::string> SidBytes(std::string_view text) {
    if (!text.starts_with("S-1-"))
        return std::nullopt;
    text.remove_prefix(4);
    std::vector<std::uint64_t> numbers;
    while (true) {
        std::uint64_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end == text.data())
            return std::nullopt;
        numbers.push_back(number);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty())
            break;
        if (text.front() != '-')
            return std::nullopt;
        text.remove_prefix(1);
    }
    const std::size_t subAuthorities = numbers.size() - 1;
    if (numbers[0] >= (std::uint64_t{1} << 48) || subAuthorities > MaxSubAuthorities)
        return std::nullopt;
    std::string bytes;
    bytes += '\x01';
    bytes += static_cast<char>(subAuthorities);
    for (int i = 5; i >= 0; --i)
        bytes += static_cast<char>(numbers[0] >> (8 * i) & 0xFF);
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i] > 0xFFFFFFFFu)
            return std::nullopt;
        AppendLe32(bytes, static_cast<std::uint32_t>(numbers[i]));
    }
    return bytes;
}

bool WritesWhole(const AccessEntry& entry) {
    return (entry.Type == AceAccessAllowed || entry.Type == AceAccessDenied) &&
           SidBytes(entry.Sid).has_value();
}

std::optional<SecurityDescriptor> ParseSecurityDescriptor(std::string_view bytes) {
    if (bytes.size() < HeaderSize || bytes[0] != 1)
        return std::nullopt;
    const std::uint16_t control = ReadLe16(bytes, 2);
    if (!(control & SelfRelativeBit))
        return std::nullopt;
    SecurityDescriptor descriptor;
    auto owner = SidAt(bytes, ReadLe32(bytes, 4));
    auto group = SidAt(bytes, ReadLe32(bytes, 8));
    if (!owner || !group)
        return std::nullopt;
    descriptor.OwnerSid = *owner;
    descriptor.GroupSid = *group;
    const std::uint32_t daclOffset = ReadLe32(bytes, 16);
    descriptor.DaclPresent = (control & DaclPresentBit) && daclOffset != 0;
    descriptor.DaclProtected = (control & DaclProtectedBit) != 0;
    if (descriptor.DaclPresent) {
        auto entries = ParseAcl(bytes, daclOffset);
        if (!entries)
            return std::nullopt;
        descriptor.Dacl = std::move(*entries);
    }
    return descriptor;
}

std::string FormatSecurityDescriptor(const SecurityDescriptor& descriptor) {
    std::string out(HeaderSize, '\0');
    out[0] = 1;
    std::uint16_t control = SelfRelativeBit;
    if (descriptor.DaclPresent)
        control |= DaclPresentBit;
    if (descriptor.DaclProtected)
        control |= DaclProtectedBit;
    out[2] = static_cast<char>(control & 0xFF);
    out[3] = static_cast<char>(control >> 8);
    auto appendSid = [&](const std::string& sid, std::size_t field) {
        auto sidBytes = SidBytes(sid);
        if (!sidBytes)
            return;
        WriteLe32(out, field, static_cast<std::uint32_t>(out.size()));
        out += *sidBytes;
    };
    appendSid(descriptor.OwnerSid, 4);
    appendSid(descriptor.GroupSid, 8);
    if (descriptor.DaclPresent) {
        std::string acl;
        for (const AccessEntry& entry : descriptor.Dacl) {
            std::string sid = SidBytes(entry.Sid).value_or(std::string());
            acl += static_cast<char>(entry.Type);
            acl += static_cast<char>(entry.Flags);
            AppendLe16(acl, static_cast<std::uint16_t>(AceHeaderSize + sid.size()));
            AppendLe32(acl, entry.Mask);
            acl += sid;
        }
        WriteLe32(out, 16, static_cast<std::uint32_t>(out.size()));
        out += static_cast<char>(AclRevision);
        out += '\0';
        AppendLe16(out, static_cast<std::uint16_t>(AclHeaderSize + acl.size()));
        AppendLe16(out, static_cast<std::uint16_t>(descriptor.Dacl.size()));
        AppendLe16(out, 0);
        out += acl;
    }
    return out;
}

SecurityDescriptor PrivateFolderDescriptor() {
    const std::uint8_t handedDown = AceObjectInherit | AceContainerInherit;
    SecurityDescriptor descriptor;
    descriptor.OwnerSid = SidAdministrators;
    descriptor.GroupSid = SidSystem;
    descriptor.DaclPresent = true;
    descriptor.DaclProtected = true;
    descriptor.Dacl = {{AceAccessAllowed, handedDown, FullControl, std::string(SidSystem)},
                       {AceAccessAllowed, handedDown, FullControl, std::string(SidAdministrators)}};
    return descriptor;
}

} // namespace quorvex
