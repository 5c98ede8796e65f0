#include "offline/support/HiveImage.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <fstream>

namespace quorvex::offline::fixtures {

namespace {

constexpr std::size_t BlockSize = 0x1000;
constexpr std::uint32_t BinHeaderSize = 0x20;
constexpr std::uint32_t NoCell = 0xFFFFFFFF;

// Key flags: the root of its hive, not to be deleted; name in single bytes.
constexpr std::uint16_t RootKeyFlags = 0x04 | 0x08;
constexpr std::uint16_t CompressedName = 0x20;
constexpr std::uint16_t ValueNameCompressed = 0x01;
// A value of at most four bytes is kept in the data offset field itself.
constexpr std::uint32_t DataInline = 0x80000000;

class Bytes {
  public:
    std::vector<std::uint8_t> Data;

    void U16(std::size_t at, std::uint16_t v) { Put(at, v, 2); }
    void U32(std::size_t at, std::uint32_t v) { Put(at, v, 4); }
    void Text(std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), Data.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void Copy(std::size_t at, const std::vector<std::uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), Data.begin() + static_cast<std::ptrdiff_t>(at));
    }
    std::uint32_t Get32(std::size_t at) const {
        return static_cast<std::uint32_t>(Data[at] | Data[at + 1] << 8 | Data[at + 2] << 16 |
                                          Data[at + 3] << 24);
    }

  private:
    void Put(std::size_t at, std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i)
            Data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
};

void AppendSid(std::vector<std::uint8_t>& out, std::uint8_t authority,
               const std::vector<std::uint32_t>& subAuthorities) {
    out.push_back(1); // revision
    out.push_back(static_cast<std::uint8_t>(subAuthorities.size()));
    out.insert(out.end(), {0, 0, 0, 0, 0, authority});
    for (std::uint32_t sub : subAuthorities)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(sub >> (8 * i)));
}

// A self-relative security descriptor: owner Administrators, group SYSTEM,
// and a DACL that gives Everyone full access to the key and what it holds.
std::vector<std::uint8_t> SecurityDescriptor() {
    std::vector<std::uint8_t> owner, group, everyone;
    AppendSid(owner, 5, {32, 544});
    AppendSid(group, 5, {18});
    AppendSid(everyone, 1, {0});

    const auto aceSize = static_cast<std::uint16_t>(8 + everyone.size());
    const auto aclSize = static_cast<std::uint16_t>(8 + aceSize);
    Bytes acl{std::vector<std::uint8_t>(aclSize)};
    acl.Data[0] = 2; // revision
    acl.U16(2, aclSize);
    acl.U16(4, 1);      // one entry
    acl.Data[8] = 0;    // access allowed
    acl.Data[9] = 0x03; // inherited by sub-keys and values
    acl.U16(10, aceSize);
    acl.U32(12, 0x000F003F); // KEY_ALL_ACCESS
    acl.Copy(16, everyone);

    constexpr std::uint32_t HeaderSize = 20;
    const std::uint32_t ownerAt = HeaderSize;
    const auto groupAt = static_cast<std::uint32_t>(ownerAt + owner.size());
    const auto aclAt = static_cast<std::uint32_t>(groupAt + group.size());
    Bytes sd{std::vector<std::uint8_t>(aclAt + acl.Data.size())};
    sd.Data[0] = 1;    // revision
    sd.U16(2, 0x8004); // self-relative, DACL present
    sd.U32(4, ownerAt);
    sd.U32(8, groupAt);
    sd.U32(12, 0); // no SACL
    sd.U32(16, aclAt);
    sd.Copy(ownerAt, owner);
    sd.Copy(groupAt, group);
    sd.Copy(aclAt, acl.Data);
    return std::move(sd.Data);
}

// The hash a fast-leaf ("lh") list keeps of each name.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t hash = 0;
    for (char c : AsciiUpper(name))
        hash = hash * 37 + static_cast<std::uint8_t>(c);
    return hash;
}

// Cells are laid out one after another in the hive bins; offsets count from
// the first bin, as the hive's own offsets do.
class HiveWriter {
  public:
    HiveWriter() { bin_.Data.resize(BinHeaderSize); }

    std::vector<std::uint8_t> Write(const HiveKey& root, const HiveOptions& options) {
        security_ = Security();
        const std::uint32_t rootCell = Key(root, NoCell, true);
        bin_.U32(security_ + 0x10, keys_); // how many keys refer to it
        return Finish(rootCell, options);
    }

  private:
    std::uint32_t Cell(std::size_t size) {
        const auto at = static_cast<std::uint32_t>(bin_.Data.size());
        const std::size_t rounded = (size + 4 + 7) & ~std::size_t{7};
        bin_.Data.resize(at + rounded);
        bin_.U32(at, static_cast<std::uint32_t>(-static_cast<std::int32_t>(rounded))); // in use
        return at;
    }

    std::uint32_t Security() {
        const std::vector<std::uint8_t> sd = SecurityDescriptor();
        const std::uint32_t at = Cell(0x14 + sd.size());
        bin_.Text(at + 0x04, "sk");
        bin_.U32(at + 0x08, at); // the list of security cells: this one alone
        bin_.U32(at + 0x0C, at);
        bin_.U32(at + 0x14, static_cast<std::uint32_t>(sd.size()));
        bin_.Copy(at + 0x18, sd);
        return at;
    }

    std::uint32_t Value(const HiveValue& value) {
        const std::uint32_t at = Cell(0x14 + value.Name.size());
        const auto size = static_cast<std::uint32_t>(value.Data.size());
        bin_.Text(at + 0x04, "vk");
        bin_.U16(at + 0x06, static_cast<std::uint16_t>(value.Name.size()));
        bin_.U32(at + 0x10, value.Type);
        bin_.U16(at + 0x14, ValueNameCompressed);
        bin_.Text(at + 0x18, value.Name);
        if (size <= 4) {
            bin_.U32(at + 0x08, size | DataInline);
            for (std::uint32_t i = 0; i < size; ++i)
                bin_.Data[at + 0x0C + i] = value.Data[i];
            return at;
        }
        const std::uint32_t data = Cell(size);
        bin_.Copy(data + 4, value.Data);
        bin_.U32(at + 0x08, size);
        bin_.U32(at + 0x0C, data);
        return at;
    }

    std::uint32_t Key(const HiveKey& key, std::uint32_t parent, bool root) {
        ++keys_;
        const std::uint32_t at = Cell(0x4C + key.Name.size());
        bin_.Text(at + 0x04, "nk");
        bin_.U16(at + 0x06, static_cast<std::uint16_t>((root ? RootKeyFlags : 0) | CompressedName));
        bin_.U32(at + 0x14, parent);
        bin_.U32(at + 0x18, static_cast<std::uint32_t>(key.SubKeys.size()));
        bin_.U32(at + 0x20, NoCell);
        bin_.U32(at + 0x24, NoCell); // volatile sub-keys
        bin_.U32(at + 0x28, static_cast<std::uint32_t>(key.Values.size()));
        bin_.U32(at + 0x2C, NoCell);
        bin_.U32(at + 0x30, security_);
        bin_.U32(at + 0x34, NoCell); // class name
        bin_.U16(at + 0x4C, static_cast<std::uint16_t>(key.Name.size()));
        bin_.Text(at + 0x50, key.Name);

        std::uint16_t longestSubKey = 0;
        if (!key.SubKeys.empty()) {
            std::vector<const HiveKey*> sorted;
            for (const HiveKey& sub : key.SubKeys)
                sorted.push_back(&sub);
            // Windows looks names up by halving: the list is in upper-case order.
            std::sort(sorted.begin(), sorted.end(), [](const HiveKey* a, const HiveKey* b) {
                return AsciiUpper(a->Name) < AsciiUpper(b->Name);
            });
            const std::uint32_t list = Cell(4 + 8 * sorted.size());
            bin_.Text(list + 0x04, "lh");
            bin_.U16(list + 0x06, static_cast<std::uint16_t>(sorted.size()));
            bin_.U32(at + 0x20, list);
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                const std::uint32_t child = Key(*sorted[i], at, false);
                bin_.U32(list + 0x08 + 8 * i, child);
                bin_.U32(list + 0x0C + 8 * i, NameHash(sorted[i]->Name));
                longestSubKey =
                    std::max(longestSubKey, static_cast<std::uint16_t>(2 * sorted[i]->Name.size()));
            }
        }
        bin_.U16(at + 0x38, longestSubKey);

        if (!key.Values.empty()) {
            const std::uint32_t list = Cell(4 * key.Values.size());
            bin_.U32(at + 0x2C, list);
            std::uint32_t longestName = 0, longestData = 0;
            for (std::size_t i = 0; i < key.Values.size(); ++i) {
                bin_.U32(list + 0x04 + 4 * i, Value(key.Values[i]));
                longestName = std::max(longestName,
                                       static_cast<std::uint32_t>(2 * key.Values[i].Name.size()));
                longestData =
                    std::max(longestData, static_cast<std::uint32_t>(key.Values[i].Data.size()));
            }
            bin_.U32(at + 0x40, longestName);
            bin_.U32(at + 0x44, longestData);
        }
        return at;
    }

    std::vector<std::uint8_t> Finish(std::uint32_t rootCell, const HiveOptions& options) {
        const std::size_t used = bin_.Data.size();
        const std::size_t binSize = (used + BlockSize - 1) / BlockSize * BlockSize;
        bin_.Data.resize(binSize);
        if (binSize > used) // the rest is one free cell: a positive size
            bin_.U32(used, static_cast<std::uint32_t>(binSize - used));
        bin_.Text(0, "hbin");
        bin_.U32(0x04, 0); // offset of this bin
        bin_.U32(0x08, static_cast<std::uint32_t>(binSize));

        Bytes file{std::vector<std::uint8_t>(BlockSize)};
        file.Text(0x00, "regf");
        file.U32(0x04, options.Sequence1);
        file.U32(0x08, options.Sequence2);
        file.U32(0x14, 1); // major version
        file.U32(0x18, 5); // minor version: Windows XP and later
        file.U32(0x1C, 0); // primary file
        file.U32(0x20, 1); // direct memory load
        file.U32(0x24, rootCell);
        file.U32(0x28, static_cast<std::uint32_t>(binSize));
        file.U32(0x2C, 1); // clustering factor
        std::uint32_t checksum = 0;
        for (std::size_t at = 0; at < 0x1FC; at += 4)
            checksum ^= file.Get32(at);
        file.U32(0x1FC, checksum);
        file.Data.insert(file.Data.end(), bin_.Data.begin(), bin_.Data.end());
        return std::move(file.Data);
    }

    Bytes bin_;
    std::uint32_t security_ = 0;
    std::uint32_t keys_ = 0;
};

} // namespace

std::vector<std::uint8_t> HiveBytes(const HiveKey& root, const HiveOptions& options) {
    return HiveWriter().Write(root, options);
}

bool WriteHive(const std::string& path, const HiveKey& root, const HiveOptions& options) {
    const std::vector<std::uint8_t> bytes = HiveBytes(root, options);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool WriteEmptyHive(const std::string& path, const HiveOptions& options) {
    return WriteHive(path, HiveKey{"ROOT", {}, {}}, options);
}

} // namespace quorvex::offline::fixtures
