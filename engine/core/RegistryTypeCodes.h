#pragma once
// The type codes a value is stored with, the same numbers in the running
// registry and in a hive file, and the kind of data each code names.
#include "engine/core/SystemServices.h"

#include <cstdint>

namespace quorvex {

constexpr std::uint32_t RegSz = 1;
constexpr std::uint32_t RegExpandSz = 2;
constexpr std::uint32_t RegBinary = 3;
constexpr std::uint32_t RegDword = 4;
constexpr std::uint32_t RegMultiSz = 7;

constexpr RegDataType RegDataTypeOf(std::uint32_t typeCode) {
    switch (typeCode) {
    case RegSz:
        return RegDataType::String;
    case RegExpandSz:
        return RegDataType::ExpandString;
    case RegBinary:
        return RegDataType::Binary;
    case RegDword:
        return RegDataType::Integer;
    case RegMultiSz:
        return RegDataType::MultiString;
    default:
        return RegDataType::Unknown;
    }
}

} // namespace quorvex
