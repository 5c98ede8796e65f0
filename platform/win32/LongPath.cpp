#include "platform/win32/LongPath.h"

#include "platform/win32/GrowingBuffer.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WinApi.h"

namespace quorvex::win32 {

namespace {

constexpr std::wstring_view LongPrefix = L"\\\\?\\";
constexpr std::wstring_view LongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view UncPrefix = L"\\\\";
constexpr std::wstring_view DevicePrefix = L"\\\\.\\";

} // namespace

std::wstring ToLongPath(std::string_view path) {
    std::wstring wide = Utf8ToWide(path);
    if (wide.empty() || wide.starts_with(LongPrefix) || wide.starts_with(DevicePrefix))
        return wide;
    std::wstring full = FillGrowingBuffer([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
    });
    if (full.empty())
        return wide;
    if (full.starts_with(UncPrefix))
        return std::wstring(LongUncPrefix) + full.substr(UncPrefix.size());
    return std::wstring(LongPrefix) + full;
}

std::wstring WithoutLongPrefix(std::wstring_view path) {
    if (path.starts_with(LongUncPrefix))
        return std::wstring(UncPrefix) + std::wstring(path.substr(LongUncPrefix.size()));
    if (path.starts_with(LongPrefix))
        return std::wstring(path.substr(LongPrefix.size()));
    return std::wstring(path);
}

} // namespace quorvex::win32
