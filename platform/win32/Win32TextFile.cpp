#include "platform/win32/AnsiText.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

ChangeResult Win32SystemServices::WriteReportFile(std::string_view path, std::string_view text) {
    return WriteBinaryFile(path, win32::ReportBytes(text));
}

} // namespace quorvex
