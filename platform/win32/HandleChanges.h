#pragma once
// Changes made through a handle already open and checked, so that no path is
// looked up again between the check and the change: every NT has these in
// ntdll (NtSetInformationFile); the newer SetFileInformationByHandle is not
// needed.
#include "platform/win32/WinApi.h"

#include <string_view>

namespace quorvex::win32 {

// Gives the open item (opened with DELETE access) the name in the open
// folder. ERROR_SUCCESS, or the Win32 error (ERROR_NOT_SAME_DEVICE across
// volumes, ERROR_ALREADY_EXISTS where replace is false and the name is taken).
DWORD RenameIntoFolder(HANDLE item, HANDLE folder, std::wstring_view name, bool replace);

// Gives the open item (opened with write access) these attributes, its
// dates unchanged. ERROR_SUCCESS, or the Win32 error.
DWORD SetAttributesOf(HANDLE item, DWORD attributes);

// Deletes the open item (opened with DELETE access) when its last handle
// closes. ERROR_SUCCESS, or the Win32 error (ERROR_DIR_NOT_EMPTY).
DWORD DeleteWhenClosed(HANDLE item);

} // namespace quorvex::win32
