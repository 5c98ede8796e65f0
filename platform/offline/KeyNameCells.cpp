#include "platform/offline/KeyNameCells.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/UnicodeCase.h"
#include "engine/core/Utf16.h"
#include "platform/offline/ErrnoReason.h"
#include "platform/offline/OpenFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <span>
#include <utility>

namespace quorvex::offline {

namespace {

constexpr std::size_t FirstBin = 0x1000;
constexpr std::size_t BinHeaderSize = 0x20;
constexpr std::size_t FlagsAt = 0x06;
constexpr std::size_t ParentAt = 0x14;
constexpr std::size_t SubKeyListAt = 0x20;
constexpr std::size_t NameLengthAt = 0x4C;
constexpr std::size_t NameAt = 0x50;
constexpr std::uint16_t NameInSingleBytes = 0x20;
constexpr std::uint32_t NoCell = 0xFFFFFFFF;

using Image = std::span<const std::uint8_t>;

// The size of the cell at offset while it is in use; 0 for a free cell or
// one that does not fit in the image.
std::size_t UsedCellSize(Image image, std::size_t offset) {
    if (offset + 4 > image.size())
        return 0;
    const auto size = static_cast<std::int32_t>(ReadLe32(image, offset));
    if (size >= 0)
        return 0;
    const auto length = static_cast<std::size_t>(-static_cast<std::int64_t>(size));
    return offset + length <= image.size() ? length : 0;
}

// The name of the key cell at node as UTF-16 units; nullopt when no key
// cell in use is there.
std::optional<std::u16string> KeyNameUnits(Image image, std::size_t node) {
    const std::size_t cell = UsedCellSize(image, node);
    if (cell < NameAt || image[node + 4] != 'n' || image[node + 5] != 'k')
        return std::nullopt;
    const std::size_t length = ReadLe16(image, node + NameLengthAt);
    if (NameAt + length > cell)
        return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(image.data() + node + NameAt);
    if (ReadLe16(image, node + FlagsAt) & NameInSingleBytes) {
        std::u16string units; // Latin-1: each byte is its own code unit
        for (std::size_t i = 0; i < length; ++i)
            units += static_cast<char16_t>(static_cast<unsigned char>(name[i]));
        return units;
    }
    return BytesToUtf16(std::string_view(name, length));
}

std::optional<std::vector<std::uint8_t>> ReadAll(int fd, std::size_t from, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t got =
            pread(fd, bytes.data() + done, size - done, static_cast<off_t>(from + done));
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

ChangeResult WriteAll(int fd, const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = pwrite(fd, bytes + done, size - done, static_cast<off_t>(at + done));
        if (put < 0)
            return FailureOf(errno);
        if (put == 0)
            return ChangeResult::Failed(SurvivalReason::DiskFull);
        done += static_cast<std::size_t>(put);
    }
    return ChangeResult::Done();
}

// The hash Windows keeps of a name in an "lh" list: over its UTF-16 units,
// each in upper case.
std::uint32_t LhHash(std::u16string_view name) {
    std::uint32_t hash = 0;
    for (char16_t unit : name)
        hash = hash * 37 + UpperCodeUnit(unit);
    return hash;
}

// The hint an "lf" list keeps: the first four units as single bytes; none
// (zeros) where one of them does not fit in a byte.
std::uint32_t LfHint(std::u16string_view name) {
    std::uint32_t hint = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, name.size()); ++i) {
        if (name[i] > 0xFF)
            return 0;
        hint |= static_cast<std::uint32_t>(name[i]) << (8 * i);
    }
    return hint;
}

// Sets the hash of node's entry in the sub-key list at list (an index root
// is followed into its lists); the offset of the hash written, or 0.
std::size_t SetListHash(std::vector<std::uint8_t>& image, std::size_t list, std::size_t node,
                        std::u16string_view name, int depth = 0) {
    const std::size_t cell = UsedCellSize(image, list);
    if (cell < 8 || depth > 1)
        return 0;
    const std::string_view id(reinterpret_cast<const char*>(image.data() + list + 4), 2);
    const std::size_t count = ReadLe16(image, list + 6);
    const bool hashed = id == "lf" || id == "lh";
    const std::size_t entry = hashed ? 8 : 4;
    if (8 + count * entry > cell)
        return 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = list + 8 + i * entry;
        const std::size_t target = FirstBin + ReadLe32(image, at);
        if (id == "ri") {
            if (std::size_t written = SetListHash(image, target, node, name, depth + 1))
                return written;
        } else if (hashed && target == node) {
            WriteLe32(image, at + 4, id == "lh" ? LhHash(name) : LfHint(name));
            return at + 4;
        }
    }
    return 0;
}

} // namespace

bool HasUnpairedSurrogate(std::u16string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i)
        if (IsUnpairedSurrogate(name, i))
            return true;
    return false;
}

std::u16string StandInName(std::u16string_view name) {
    std::u16string standIn(name);
    for (std::size_t i = 0; i < name.size(); ++i)
        if (IsUnpairedSurrogate(name, i))
            standIn[i] = static_cast<char16_t>(name[i] - 0xD800 + 0xE000);
    return standIn;
}

std::optional<std::string> ReadKeyName(const std::string& hivePath, hive_node_h node) {
    UniqueFd fd(open(hivePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> head = ReadAll(fd.Get(), node, NameAt);
    if (!head)
        return std::nullopt;
    // Only the cell's own bytes are read: its size says how many there are.
    const auto size = static_cast<std::int32_t>(ReadLe32(*head, 0));
    const auto length = size < 0 ? static_cast<std::size_t>(-static_cast<std::int64_t>(size)) : 0;
    std::optional<std::vector<std::uint8_t>> cell =
        length >= NameAt ? ReadAll(fd.Get(), node, length) : std::nullopt;
    if (!cell)
        return std::nullopt;
    std::optional<std::u16string> units = KeyNameUnits(*cell, 0);
    return units ? std::optional(Utf16ToUtf8(*units)) : std::nullopt;
}

ExactKeyNames PutStandIns(std::vector<std::uint8_t>& image) {
    ExactKeyNames exact;
    for (std::size_t bin = FirstBin; bin + BinHeaderSize <= image.size();) {
        const Image bytes(image);
        if (std::string_view(reinterpret_cast<const char*>(&image[bin]), 4) != "hbin")
            break;
        const std::size_t binSize = ReadLe32(bytes, bin + 8);
        if (binSize < BinHeaderSize || bin + binSize > image.size())
            break;
        for (std::size_t cell = bin + BinHeaderSize; cell + 4 <= bin + binSize;) {
            const auto size = static_cast<std::int32_t>(ReadLe32(bytes, cell));
            const std::size_t length =
                static_cast<std::size_t>(size < 0 ? -static_cast<std::int64_t>(size) : size);
            if (length < 4)
                break;
            std::optional<std::u16string> name = KeyNameUnits(bytes, cell);
            if (name && HasUnpairedSurrogate(*name)) {
                const std::string standIn = Utf16ToBytes(StandInName(*name));
                std::copy(standIn.begin(), standIn.end(),
                          image.begin() + static_cast<std::ptrdiff_t>(cell + NameAt));
                exact.emplace(cell, Utf16ToUtf8(*name));
            }
            cell += length;
        }
        bin += binSize;
    }
    return exact;
}

ChangeResult WriteExactNames(int fd, const ExactKeyNames& names) {
    struct stat status;
    if (fstat(fd, &status) != 0)
        return FailureOf(errno);
    errno = 0; // a file read short leaves none
    std::optional<std::vector<std::uint8_t>> image =
        ReadAll(fd, 0, static_cast<std::size_t>(status.st_size));
    if (!image)
        return FailureOf(errno);
    std::vector<std::pair<std::size_t, std::size_t>> changed; // offset, length
    for (const auto& [node, name] : names) {
        const std::u16string exact = Utf8ToUtf16(name);
        const std::u16string standIn = StandInName(exact);
        if (KeyNameUnits(*image, node) != standIn)
            continue;
        if (standIn != exact) { // a stand-in is never in single bytes
            const std::string bytes = Utf16ToBytes(exact);
            std::copy(bytes.begin(), bytes.end(),
                      image->begin() + static_cast<std::ptrdiff_t>(node + NameAt));
            changed.emplace_back(node + NameAt, bytes.size());
        }
        const std::size_t parent = FirstBin + ReadLe32(*image, node + ParentAt);
        if (UsedCellSize(*image, parent) < NameAt)
            continue;
        const std::uint32_t list = ReadLe32(*image, parent + SubKeyListAt);
        if (list == NoCell)
            continue;
        if (std::size_t hash = SetListHash(*image, FirstBin + list, node, exact))
            changed.emplace_back(hash, 4);
    }
    for (const auto& [at, length] : changed)
        if (ChangeResult written = WriteAll(fd, image->data() + at, length, at); !written)
            return written;
    return ChangeResult::Done();
}

} // namespace quorvex::offline
