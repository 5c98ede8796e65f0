#pragma once
// Registry file keys in test failures: as the lines of the file they make.
#include "engine/removal/RegFile.h"

#include <ostream>

namespace quorvex {

inline void PrintTo(const RegFileKey& key, std::ostream* out) {
    *out << "\n" << FormatRegFile({key});
}

} // namespace quorvex
