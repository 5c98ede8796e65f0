#pragma once
// quorvex.exe's words about a removal, for its window and its command line
// alike: the restore command its users type on Windows, and the restart that
// frees what was in use.
#include "engine/removal/RemovalTexts.h"

namespace quorvex {

const RemovalTexts& QuorvexRemovalTexts();

} // namespace quorvex
