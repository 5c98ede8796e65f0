// Windows XP (32-bit and x64) and 2000 lack GetTickCount64, which the thread
// runtime linked into the program (libwinpthread) imports; the import alone
// would stop them from starting the program. Defining the import's pointer
// here makes the linker take it instead of the kernel32 import (measured with
// objdump). Linked into the executable directly: a library member would come
// too late to replace the import.
#include "platform/win32/NewerCalls.h"

namespace {

ULONGLONG WINAPI FirstGetTickCount64();

} // namespace

// The symbol a call through the import table reads; i686 names carry the
// stdcall decoration.
#ifdef _WIN64
#define TICK_COUNT_64_IMPORT "__imp_GetTickCount64"
#else
#define TICK_COUNT_64_IMPORT "__imp__GetTickCount64@0"
#endif
extern "C" {
extern quorvex::win32::TickCount64Call ImportedGetTickCount64 __asm__(TICK_COUNT_64_IMPORT);
quorvex::win32::TickCount64Call ImportedGetTickCount64 = &FirstGetTickCount64;
}

namespace {

// Bound on the first call, as the loader would have done at the start.
ULONGLONG WINAPI FirstGetTickCount64() {
    ImportedGetTickCount64 = quorvex::win32::BindTickCount64();
    return ImportedGetTickCount64();
}

} // namespace
