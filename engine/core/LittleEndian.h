#pragma once
// Numbers stored little-endian in a run of bytes, as hive files and security
// descriptors keep them. Bytes is anything indexable by position whose
// elements are bytes (a string_view, a vector or span of std::uint8_t, a
// pointer); the caller has checked the range.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvex {

template <class Bytes> std::uint16_t ReadLe16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

template <class Bytes> std::uint32_t ReadLe32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(ReadLe16(bytes, at)) |
           static_cast<std::uint32_t>(ReadLe16(bytes, at + 2)) << 16;
}

// Writes over four bytes already there.
template <class Bytes> void WriteLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<typename Bytes::value_type>(value >> (8 * i) & 0xFF);
}

inline void AppendLe16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Appends to a string or a vector of bytes: a registry DWORD's data, a
// hive's or a descriptor's field.
template <class Bytes> void AppendLe32(Bytes& out, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<typename Bytes::value_type>(value >> (8 * i) & 0xFF));
}

} // namespace quorvex
