#include "offline/support/HostileHive.h"

#include <fstream>
#include <stdexcept>

namespace quorvex::offline::fixtures {

namespace {

// The layout of HiveImage.cpp: offsets the hive keeps count from the first
// bin, at 0x1000 in the file.
constexpr std::size_t FirstBin = 0x1000;
constexpr std::size_t FlagsAt = 0x06;
constexpr std::uint8_t NameInSingleBytes = 0x20;
constexpr std::size_t SubKeyCountAt = 0x18;
constexpr std::size_t SubKeyListAt = 0x20;
constexpr std::size_t ClassNameAt = 0x34;
constexpr std::size_t NameLengthAt = 0x4C;
constexpr std::size_t ClassLengthAt = 0x4E;
constexpr std::size_t NameAt = 0x50;
constexpr std::size_t ValueNameLengthAt = 0x06;
constexpr std::size_t ValueFlagsAt = 0x14;
constexpr std::size_t ValueNameAt = 0x18;

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t FromFirstBin(std::size_t fileOffset) {
    return static_cast<std::uint32_t>(fileOffset - FirstBin);
}

} // namespace

std::size_t HostileHive::Cell(std::string_view kind, std::string_view name) const {
    const bool key = kind == "nk";
    const std::size_t lengthAt = key ? NameLengthAt : ValueNameLengthAt;
    const std::size_t nameAt = key ? NameAt : ValueNameAt;
    for (std::size_t cell = FirstBin + 0x20; cell + nameAt <= image_.size();) {
        const auto size = static_cast<std::int32_t>(Get32(image_, cell));
        if (size >= 0)
            break; // the free rest of the bin
        const std::size_t length = image_[cell + lengthAt] | image_[cell + lengthAt + 1] << 8;
        if (image_[cell + 4] == kind[0] && image_[cell + 5] == kind[1] && length == name.size() &&
            cell + nameAt + length <= image_.size() &&
            std::equal(name.begin(), name.end(),
                       image_.begin() + static_cast<std::ptrdiff_t>(cell + nameAt)))
            return cell;
        cell += static_cast<std::size_t>(-size);
    }
    throw std::runtime_error("fixture: no " + std::string(kind) + " " + std::string(name));
}

HostileHive& HostileHive::PointSubKey(std::string_view parent, std::size_t index,
                                      std::string_view target) {
    const std::size_t list = FirstBin + Get32(image_, KeyCell(parent) + SubKeyListAt);
    Put32(image_, list + 0x08 + 8 * index, FromFirstBin(KeyCell(target)));
    return *this;
}

HostileHive& HostileHive::ClassNameInsideCell(std::string_view key) {
    const std::size_t cell = KeyCell(key);
    Put32(image_, cell + ClassNameAt, FromFirstBin(cell + 8));
    image_[cell + ClassLengthAt] = 4;
    image_[cell + ClassLengthAt + 1] = 0;
    return *this;
}

HostileHive& HostileHive::NameOfThreeBytes(std::string_view key) {
    const std::size_t cell = KeyCell(key);
    image_[cell + FlagsAt] &= static_cast<std::uint8_t>(~NameInSingleBytes);
    image_[cell + NameLengthAt] = 3;
    return *this;
}

HostileHive& HostileHive::ValueNameOfLoneSurrogate(std::string_view value) {
    if (value.size() != 2)
        throw std::runtime_error("fixture: a name of two letters is one UTF-16 unit");
    const std::size_t cell = Cell("vk", value);
    image_[cell + ValueFlagsAt] = 0; // the name in UTF-16LE
    image_[cell + ValueNameAt] = 0x00;
    image_[cell + ValueNameAt + 1] = 0xD8;
    return *this;
}

HostileHive& HostileHive::LoneSurrogateKeyInBigCell(std::string_view key, std::string_view parent,
                                                    std::size_t bytes) {
    const std::size_t old = KeyCell(key);
    const std::size_t binSize = (bytes + 0x20 + 0xFFF) / 0x1000 * 0x1000;
    const std::size_t bin = image_.size();
    image_.resize(bin + binSize, 0);
    image_[bin] = 'h', image_[bin + 1] = 'b', image_[bin + 2] = 'i', image_[bin + 3] = 'n';
    Put32(image_, bin + 4, FromFirstBin(bin));
    Put32(image_, bin + 8, static_cast<std::uint32_t>(binSize));
    const std::size_t cell = bin + 0x20;
    const std::size_t oldSize =
        static_cast<std::size_t>(-static_cast<std::int32_t>(Get32(image_, old)));
    std::copy(image_.begin() + static_cast<std::ptrdiff_t>(old),
              image_.begin() + static_cast<std::ptrdiff_t>(old + oldSize),
              image_.begin() + static_cast<std::ptrdiff_t>(cell));
    Put32(image_, cell, static_cast<std::uint32_t>(-static_cast<std::int32_t>(binSize - 0x20)));
    image_[cell + FlagsAt] &= static_cast<std::uint8_t>(~NameInSingleBytes);
    image_[cell + NameAt] = 0x00;
    image_[cell + NameAt + 1] = 0xD8;
    Put32(image_, 0x28, FromFirstBin(image_.size())); // the bins' length in the base block
    std::uint32_t checksum = 0;
    for (std::size_t at = 0; at < 0x1FC; at += 4)
        checksum ^= Get32(image_, at);
    Put32(image_, 0x1FC, checksum);
    const std::size_t list = FirstBin + Get32(image_, KeyCell(parent) + SubKeyListAt);
    const std::size_t count = image_[list + 6] | image_[list + 7] << 8;
    for (std::size_t i = 0; i < count; ++i)
        if (Get32(image_, list + 0x08 + 8 * i) == FromFirstBin(old))
            Put32(image_, list + 0x08 + 8 * i, FromFirstBin(cell));
    return *this;
}

HostileHive& HostileHive::ShareSubKeys(std::string_view from,
                                       const std::vector<std::string>& keys) {
    const std::size_t source = KeyCell(from);
    for (const std::string& key : keys) {
        const std::size_t cell = KeyCell(key);
        Put32(image_, cell + SubKeyCountAt, Get32(image_, source + SubKeyCountAt));
        Put32(image_, cell + SubKeyListAt, Get32(image_, source + SubKeyListAt));
    }
    return *this;
}

bool HostileHive::Write(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image_.data()),
               static_cast<std::streamsize>(image_.size()));
    return static_cast<bool>(file);
}

HiveKey KeyChain(std::size_t depth) {
    HiveKey top{"Deep" + std::to_string(depth - 1), {}, {}};
    for (std::size_t level = depth - 1; level-- > 0;)
        top = HiveKey{"Deep" + std::to_string(level), {std::move(top)}, {}};
    return top;
}

} // namespace quorvex::offline::fixtures
