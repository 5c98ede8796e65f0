// Windows 2000 lacks Add/RemoveVectoredExceptionHandler, which the thread
// runtime (libwinpthread's thread.o, measured with nm) imports and calls
// when the program starts and ends. As with GetTickCount64, the import
// pointers are defined here, so the import table names neither; linked into
// the executable directly.
#include "platform/win32/NewerCalls.h"

namespace {

PVOID WINAPI FirstAddVectoredExceptionHandler(ULONG first, PVECTORED_EXCEPTION_HANDLER handler);
ULONG WINAPI FirstRemoveVectoredExceptionHandler(PVOID handle);

} // namespace

#ifdef _WIN64
#define ADD_VECTORED_IMPORT "__imp_AddVectoredExceptionHandler"
#define REMOVE_VECTORED_IMPORT "__imp_RemoveVectoredExceptionHandler"
#else
#define ADD_VECTORED_IMPORT "__imp__AddVectoredExceptionHandler@8"
#define REMOVE_VECTORED_IMPORT "__imp__RemoveVectoredExceptionHandler@4"
#endif
extern "C" {
extern quorvex::win32::AddVectoredHandlerCall
    ImportedAddVectoredExceptionHandler __asm__(ADD_VECTORED_IMPORT);
quorvex::win32::AddVectoredHandlerCall ImportedAddVectoredExceptionHandler =
    &FirstAddVectoredExceptionHandler;
extern quorvex::win32::RemoveVectoredHandlerCall
    ImportedRemoveVectoredExceptionHandler __asm__(REMOVE_VECTORED_IMPORT);
quorvex::win32::RemoveVectoredHandlerCall ImportedRemoveVectoredExceptionHandler =
    &FirstRemoveVectoredExceptionHandler;
}

namespace {

// Bound on the first call, which the runtime makes before main.
PVOID WINAPI FirstAddVectoredExceptionHandler(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
    ImportedAddVectoredExceptionHandler = quorvex::win32::BindAddVectoredExceptionHandler();
    return ImportedAddVectoredExceptionHandler(first, handler);
}

ULONG WINAPI FirstRemoveVectoredExceptionHandler(PVOID handle) {
    ImportedRemoveVectoredExceptionHandler = quorvex::win32::BindRemoveVectoredExceptionHandler();
    return ImportedRemoveVectoredExceptionHandler(handle);
}

} // namespace
