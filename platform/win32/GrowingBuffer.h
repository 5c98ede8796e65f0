#pragma once
// For Win32 calls that fill a caller's text buffer and return the number of
// characters written, or a number not below the buffer size when the text did
// not fit (the size needed, or the buffer size on truncation).
#include "platform/win32/WinApi.h"

#include <string>

namespace quorvex::win32 {

template <typename Fill> std::wstring FillGrowingBuffer(Fill fill) {
    constexpr DWORD largestPath = 32768; // the longest path the system accepts
    std::wstring buffer;
    for (DWORD size = MAX_PATH + 1; size <= 2 * largestPath;) {
        buffer.resize(size);
        DWORD length = fill(buffer.data(), size);
        if (length == 0)
            return {};
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
        size = length + 1 > 2 * size ? length + 1 : 2 * size;
    }
    return {};
}

} // namespace quorvex::win32
