#include "platform/win32/LongPath.h"

#include "engine/core/Text.h"
#include "platform/win32/GrowingBuffer.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WinApi.h"

namespace quorvex::win32 {

namespace {

constexpr std::wstring_view LongPrefix = L"\\\\?\\";
constexpr std::wstring_view LongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view UncPrefix = L"\\\\";
constexpr std::wstring_view DevicePrefix = L"\\\\.\\";

// "C:\..." or "\\server\share\...", with nothing the system would resolve.
bool IsExactFullPath(std::string_view path) {
    bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
    bool unc = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
    if ((!drive && !unc) || path.find('/') != std::string_view::npos)
        return false;
    for (std::string_view part : SplitPath(path))
        if (part == "." || part == "..")
            return false;
    return true;
}

std::wstring InLongForm(std::wstring full) {
    if (full.starts_with(UncPrefix))
        return std::wstring(LongUncPrefix) + full.substr(UncPrefix.size());
    return std::wstring(LongPrefix) + full;
}

} // namespace

std::wstring ToLongPath(std::string_view path) {
    std::wstring wide = Utf8ToWide(path);
    if (wide.empty() || wide.starts_with(LongPrefix) || wide.starts_with(DevicePrefix))
        return wide;
    if (IsExactFullPath(path))
        return InLongForm(std::move(wide));
    std::wstring full = FillGrowingBuffer([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
    });
    return full.empty() ? wide : InLongForm(std::move(full));
}

std::wstring WithoutLongPrefix(std::wstring_view path) {
    if (path.starts_with(LongUncPrefix))
        return std::wstring(UncPrefix) + std::wstring(path.substr(LongUncPrefix.size()));
    if (path.starts_with(LongPrefix))
        return std::wstring(path.substr(LongPrefix.size()));
    return std::wstring(path);
}

} // namespace quorvex::win32
