#include "engine/core/WidenedTickCount.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

namespace {

// Both calls return the length the text needs, terminator included, when
// asked with no buffer.
template <typename Format> std::string FormatNow(Format format) {
    int size = format(nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    int length = format(text.data(), size);
    text.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return win32::WideToUtf8(text);
}

} // namespace

std::string Win32SystemServices::CurrentDateText() {
    return FormatNow([](wchar_t* buffer, int size) {
        return GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, size);
    });
}

LocalTime Win32SystemServices::CurrentLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::string Win32SystemServices::CurrentTimeText() {
    return FormatNow([](wchar_t* buffer, int size) {
        return GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, buffer, size);
    });
}

UtcTime Win32SystemServices::CurrentUtcTime() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::uint64_t Win32SystemServices::TickCount() {
    // GetTickCount64 is newer than Windows XP; the 32-bit count, widened,
    // serves the status line's intervals everywhere.
    static WidenedTickCount widened;
    return widened.Widen(GetTickCount());
}

} // namespace quorvex
