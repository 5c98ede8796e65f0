#include "platform/win32/HandleCopy.h"

#include "platform/win32/HandleChanges.h"
#include "platform/win32/OpenInFolder.h"

#include <string>
#include <vector>

namespace quorvex::win32 {

namespace {

bool ReadFromStart(HANDLE file, std::string& bytes) {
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

} // namespace

DWORD CopyIntoFolder(HANDLE source, HANDLE folder, std::wstring_view name, FileHandle& copy) {
    std::string bytes;
    BY_HANDLE_FILE_INFORMATION info;
    if (!ReadFromStart(source, bytes) || !GetFileInformationByHandle(source, &info))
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
        ReadFromStart(made.Get(), back) && back == bytes && ReadFromStart(source, again) &&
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

} // namespace quorvex::win32
