#pragma once
// Calls newer than the oldest Windows the program runs on, each bound once to
// the system's own function where it has one, else to a fallback. The import
// table names none of them, so that Windows still loads the program.
#include "platform/win32/LateBound.h"

namespace quorvex::win32 {

using TickCount64Call = ULONGLONG(WINAPI*)();
using AddVectoredHandlerCall = PVOID(WINAPI*)(ULONG, PVECTORED_EXCEPTION_HANDLER);
using RemoveVectoredHandlerCall = ULONG(WINAPI*)(PVOID);
using AttachConsoleCall = BOOL(WINAPI*)(DWORD);
using FinalPathNameCall = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

// GetTickCount64 (Windows Vista); else GetTickCount, widened to 64 bits.
TickCount64Call BindTickCount64(ExportFinder find = &FindLoadedExport);

// Add/RemoveVectoredExceptionHandler (Windows XP), which the thread runtime
// calls to catch the exception that names a thread for a debugger. Without
// them no handler is added (Windows 2000 has no vectored handlers to call)
// and there is none to remove.
AddVectoredHandlerCall BindAddVectoredExceptionHandler(ExportFinder find = &FindLoadedExport);
RemoveVectoredHandlerCall BindRemoveVectoredExceptionHandler(ExportFinder find = &FindLoadedExport);

// AttachConsole (Windows XP); without it there is no console to attach to.
AttachConsoleCall BindAttachConsole(ExportFinder find = &FindLoadedExport);

// GetFinalPathNameByHandleW (Windows Vista); without it no handle's path is
// known (it answers 0).
FinalPathNameCall BindFinalPathNameByHandle(ExportFinder find = &FindLoadedExport);

} // namespace quorvex::win32
