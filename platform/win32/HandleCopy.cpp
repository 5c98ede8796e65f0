#include "platform/win32/HandleCopy.h"

#include "platform/win32/HandleChanges.h"
#include "platform/win32/OpenInFolder.h"

#include <string>
#include <vector>

namespace quorvex::win32 {

bool ReadAllFromStart(HANDLE file, std::string& bytes) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    bytes.clear();
    std::vector<char> buffer(65536);
    for (DWORD read = 0;; bytes.append(buffer.data(), read)) {
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return false;
        if (read == 0)
            return true;
    }
}

DWORD CopyIntoFolder(HANDLE source, HANDLE folder, std::wstring_view name, FileHandle& copy) {
    std::string bytes;
    BY_HANDLE_FILE_INFORMATION info;
    if (!ReadAllFromStart(source, bytes) || !GetFileInformationByHandle(source, &info))
        return GetLastError();
    FileHandle made =
        OpenInFolder(folder, name, {GENERIC_READ | GENERIC_WRITE | DELETE, 0, OpenFileOnly, true});
    if (!made)
        return GetLastError();
    DWORD written = 0;
    std::string back;
    std::string again;
    const bool same =
        WriteFile(made.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size() && FlushFileBuffers(made.Get()) &&
        ReadAllFromStart(made.Get(), back) && back == bytes && ReadAllFromStart(source, again) &&
        again == bytes;
    const DWORD error = same ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
    if (same)
        SetAttributesOf(made.Get(), info.dwFileAttributes & ~FILE_ATTRIBUTE_DIRECTORY);
    else
        DeleteWhenClosed(made.Get());
    if (same)
        copy = std::move(made);
    return error;
}

DWORD CopyBetweenFolders(HANDLE fromFolder, std::wstring_view name, HANDLE toFolder,
                         std::wstring_view targetName, FileHandle& copy) {
    // Read by hand: CopyFile refuses files that another program opened
    // without sharing them for writing, though they can be read.
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    FileHandle source = OpenInFolder(fromFolder, name, {GENERIC_READ, shareAll, OpenFileOnly});
    if (!source)
        return GetLastError();
    return CopyIntoFolder(source.Get(), toFolder, targetName, copy);
}

} // namespace quorvex::win32
