#include "platform/win32/OpenInFolder.h"

#include "platform/win32/LateBound.h"

#include <winternl.h>

namespace quorvex::win32 {

namespace {

using CreateFileCall = LONG(NTAPI*)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*, IO_STATUS_BLOCK*,
                                    LARGE_INTEGER*, ULONG, ULONG, ULONG, ULONG, void*, ULONG);
using StatusToErrorCall = ULONG(NTAPI*)(LONG);

constexpr ULONG CaseInsensitive = 0x40; // OBJ_CASE_INSENSITIVE, as Win32 names compare
constexpr ULONG OpenExisting = 1;       // FILE_OPEN
constexpr ULONG CreateNew = 2;          // FILE_CREATE

} // namespace

FileHandle OpenInFolder(HANDLE folder, std::wstring_view name, const InFolderRequest& request) {
    static const auto createFile = LookUp<CreateFileCall>(L"ntdll.dll", "NtCreateFile");
    static const auto statusToError =
        LookUp<StatusToErrorCall>(L"ntdll.dll", "RtlNtStatusToDosError");
    if (!createFile || !statusToError) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FileHandle();
    }
    UNICODE_STRING text;
    text.Buffer = const_cast<wchar_t*>(name.data());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof attributes;
    attributes.RootDirectory = folder;
    attributes.ObjectName = &text;
    attributes.Attributes = CaseInsensitive;
    IO_STATUS_BLOCK status{};
    HANDLE opened = nullptr;
    const LONG result =
        createFile(&opened, request.Access | SYNCHRONIZE, &attributes, &status, nullptr,
                   FILE_ATTRIBUTE_NORMAL, request.Share, request.Create ? CreateNew : OpenExisting,
                   request.Options | OpenTheLinkItself | OpenSynchronous, nullptr, 0);
    if (result < 0) {
        SetLastError(statusToError(result));
        return FileHandle();
    }
    return FileHandle(opened);
}

} // namespace quorvex::win32
