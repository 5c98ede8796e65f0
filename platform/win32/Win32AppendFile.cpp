// Records added at the end of the backup's files.
#include "platform/win32/ChangeFailure.h"
#include "platform/win32/Handles.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

namespace {

class Win32AppendingFile : public AppendingFile {
  public:
    explicit Win32AppendingFile(win32::FileHandle file) : file_(std::move(file)) {}

    ChangeResult Append(std::string_view bytes) override {
        LARGE_INTEGER end{};
        DWORD written = 0;
        if (!SetFilePointerEx(file_.Get(), end, nullptr, FILE_END) ||
            !WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file_.Get()))
            return win32::LastFailure();
        return ChangeResult::Done();
    }

  private:
    win32::FileHandle file_;
};

} // namespace

// The file itself is opened, never what a link at its name leads to, and
// only a plain file takes the bytes. Measured, Wine 8: a host link to a file
// reads as a plain file, so there it passes; only administrators can put
// one in a backup folder. Measured, Wine 8: opening and closing it cost
// 0.15 ms, more than the record's write and flush without them.
AppendingFileResult Win32SystemServices::OpenForAppending(std::string_view path) {
    win32::FileHandle file(CreateFileW(
        win32::ToLongPath(path).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const DWORD attributes = file ? win32::HandleAttributes(file.Get()) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {nullptr, win32::LastFailure()};
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        return {nullptr, ChangeResult::Failed(SurvivalReason::AccessDenied)};
    return {std::make_unique<Win32AppendingFile>(std::move(file))};
}

} // namespace quorvex
