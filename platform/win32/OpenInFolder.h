#pragma once
// Opening a name inside a folder already open (NtCreateFile with the folder
// as its root): the name is looked up from that folder, so no folder above
// it is passed again, whatever was renamed or made a link there meanwhile.
// Every NT has it in ntdll.
#include "platform/win32/Handles.h"

#include <string_view>

namespace quorvex::win32 {

struct InFolderRequest {
    ACCESS_MASK Access;
    ULONG Share;
    ULONG Options;       // FILE_DIRECTORY_FILE, FILE_NON_DIRECTORY_FILE, ...
    bool Create = false; // a new file, never one that exists
};

// Never follows a link at the name. Sets the last error (Win32) on failure.
FileHandle OpenInFolder(HANDLE folder, std::wstring_view name, const InFolderRequest& request);

// The NtCreateFile options used with it.
constexpr ULONG OpenFolderOnly = 0x00000001;    // FILE_DIRECTORY_FILE
constexpr ULONG OpenFileOnly = 0x00000040;      // FILE_NON_DIRECTORY_FILE
constexpr ULONG OpenSynchronous = 0x00000020;   // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG OpenTheLinkItself = 0x00200000; // FILE_OPEN_REPARSE_POINT
constexpr ULONG OpenForBackup = 0x00004000;     // FILE_OPEN_FOR_BACKUP_INTENT

} // namespace quorvex::win32
