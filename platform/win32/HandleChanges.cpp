#include "platform/win32/HandleChanges.h"

#include "platform/win32/LateBound.h"

#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quorvex::win32 {

namespace {

// The two classes of NtSetInformationFile used here, as ntdll numbers them.
constexpr int FileRenameInformationClass = 10;
constexpr int FileDispositionInformationClass = 13;
constexpr int FileBasicInformationClass = 4;

struct RenameInformation {
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    ULONG FileNameLength;
    WCHAR FileName[1];
};

// Times of zero leave the dates as they are.
struct BasicInformation {
    LARGE_INTEGER CreationTime, LastAccessTime, LastWriteTime, ChangeTime;
    ULONG FileAttributes;
};

struct DispositionInformation {
    BOOLEAN DeleteFile;
};

using SetInformationCall = LONG(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, int);
using StatusToErrorCall = ULONG(NTAPI*)(LONG);

DWORD SetInformation(HANDLE item, void* information, ULONG size, int informationClass) {
    static const auto setInformation =
        LookUp<SetInformationCall>(L"ntdll.dll", "NtSetInformationFile");
    static const auto statusToError =
        LookUp<StatusToErrorCall>(L"ntdll.dll", "RtlNtStatusToDosError");
    if (!setInformation || !statusToError)
        return ERROR_CALL_NOT_IMPLEMENTED;
    IO_STATUS_BLOCK status{};
    const LONG result = setInformation(item, &status, information, size, informationClass);
    return result >= 0 ? ERROR_SUCCESS : statusToError(result);
}

} // namespace

DWORD RenameIntoFolder(HANDLE item, HANDLE folder, std::wstring_view name, bool replace) {
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    const std::size_t size = offsetof(RenameInformation, FileName) + nameBytes + sizeof(wchar_t);
    std::vector<std::uint64_t> storage(size / sizeof(std::uint64_t) + 1);
    auto* information = reinterpret_cast<RenameInformation*>(storage.data());
    information->ReplaceIfExists = replace;
    information->RootDirectory = folder;
    information->FileNameLength = static_cast<ULONG>(nameBytes);
    std::memcpy(information->FileName, name.data(), nameBytes);
    return SetInformation(item, information, static_cast<ULONG>(size), FileRenameInformationClass);
}

DWORD SetAttributesOf(HANDLE item, DWORD attributes) {
    BasicInformation information{};
    information.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return SetInformation(item, &information, sizeof information, FileBasicInformationClass);
}

DWORD DeleteWhenClosed(HANDLE item) {
    DispositionInformation information{TRUE};
    return SetInformation(item, &information, sizeof information, FileDispositionInformationClass);
}

} // namespace quorvex::win32
