#include "platform/win32/NewerCalls.h"

#include "engine/core/WidenedTickCount.h"

namespace quorvex::win32 {

namespace {

WidenedTickCount widened;

ULONGLONG WINAPI WidenedGetTickCount() {
    return widened.Widen(GetTickCount());
}

PVOID WINAPI AddNoVectoredHandler(ULONG, PVECTORED_EXCEPTION_HANDLER) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
}

ULONG WINAPI RemoveNoVectoredHandler(PVOID) {
    return 0;
}

BOOL WINAPI AttachNoConsole(DWORD) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
}

DWORD WINAPI NoFinalPathName(HANDLE, LPWSTR, DWORD, DWORD) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}

template <typename Call> Call Bind(ExportFinder find, const char* name, Call fallback) {
    Call found = LookUp<Call>(L"kernel32.dll", name, find);
    return found ? found : fallback;
}

} // namespace

TickCount64Call BindTickCount64(ExportFinder find) {
    return Bind(find, "GetTickCount64", &WidenedGetTickCount);
}

AddVectoredHandlerCall BindAddVectoredExceptionHandler(ExportFinder find) {
    return Bind(find, "AddVectoredExceptionHandler", &AddNoVectoredHandler);
}

RemoveVectoredHandlerCall BindRemoveVectoredExceptionHandler(ExportFinder find) {
    return Bind(find, "RemoveVectoredExceptionHandler", &RemoveNoVectoredHandler);
}

AttachConsoleCall BindAttachConsole(ExportFinder find) {
    return Bind(find, "AttachConsole", &AttachNoConsole);
}

FinalPathNameCall BindFinalPathNameByHandle(ExportFinder find) {
    return Bind(find, "GetFinalPathNameByHandleW", &NoFinalPathName);
}

} // namespace quorvex::win32
