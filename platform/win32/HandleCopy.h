#pragma once
// A file copied from one open file into a new one made inside an open
// folder: no path is looked up again on either side, so what was checked is
// what is copied, and the copy lands where it was meant to.
#include "platform/win32/Handles.h"

#include <string>
#include <string_view>

namespace quorvex::win32 {

// Copies every byte of source (open for reading, shared for reading and
// writing: a file in use can be copied) into a new file of that name in
// folder, flushed, read back and compared with the source read again, with
// the source's attributes. ERROR_SUCCESS leaves copy open (opened with
// DELETE), so that a caller whose next step fails can take it back
// (DeleteWhenClosed); any other answer leaves nothing behind.
DWORD CopyIntoFolder(HANDLE source, HANDLE folder, std::wstring_view name, FileHandle& copy);

// The same for the file name in fromFolder, opened there for reading.
DWORD CopyBetweenFolders(HANDLE fromFolder, std::wstring_view name, HANDLE toFolder,
                         std::wstring_view targetName, FileHandle& copy);

// Every byte of an open file, read from its start.
bool ReadAllFromStart(HANDLE file, std::string& bytes);

} // namespace quorvex::win32
