#include "platform/win32/Handles.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

namespace {

FindData ToFindData(const WIN32_FIND_DATAW& raw) {
    return {win32::WideToUtf8(raw.cFileName), win32::WideToUtf8(raw.cAlternateFileName),
            raw.dwFileAttributes};
}

class Win32FileFind : public FileFind {
  public:
    explicit Win32FileFind(win32::FindHandle find) : find_(std::move(find)) {}

    bool Next(FindData& data) override {
        WIN32_FIND_DATAW raw;
        if (!FindNextFileW(find_.Get(), &raw))
            return false;
        data = ToFindData(raw);
        return true;
    }

  private:
    win32::FindHandle find_;
};

} // namespace

std::unique_ptr<FileFind> Win32SystemServices::FindFirst(std::string_view pattern,
                                                         FindData& first) {
    WIN32_FIND_DATAW raw;
    // The standard level fills in the short name (cAlternateFileName).
    win32::FindHandle find(FindFirstFileExW(win32::ToLongPath(pattern).c_str(), FindExInfoStandard,
                                            &raw, FindExSearchNameMatch, nullptr, 0));
    if (!find)
        return nullptr;
    first = ToFindData(raw);
    return std::make_unique<Win32FileFind>(std::move(find));
}

} // namespace quorvex
