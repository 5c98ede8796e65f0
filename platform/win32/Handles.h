#pragma once
// Owning wrappers for the handles the system services open. Each kind knows
// the value its API returns on failure: registry calls and OpenProcess give
// NULL, CreateToolhelp32Snapshot, CreateFile and FindFirstFile give
// INVALID_HANDLE_VALUE.
#include "platform/win32/WinApi.h"

#include <utility>

namespace quorvex::win32 {

template <typename Traits> class UniqueHandle {
  public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    void Reset(Handle handle = Traits::Invalid()) {
        if (handle_ != Traits::Invalid())
            Traits::Close(handle_);
        handle_ = handle;
    }
    Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
    // For calls that hand the new handle back through a pointer.
    Handle* Receive() {
        Reset();
        return &handle_;
    }

  private:
    Handle handle_ = Traits::Invalid();
};

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle key) { RegCloseKey(key); }
};

struct NullHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle handle) { CloseHandle(handle); }
};

struct InvalidValueHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { CloseHandle(handle); }
};

struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle handle) { FindClose(handle); }
};

using RegKey = UniqueHandle<RegKeyTraits>;
using ProcessHandle = UniqueHandle<NullHandleTraits>;          // OpenProcess, CreateProcess
using TokenHandle = UniqueHandle<NullHandleTraits>;            // OpenProcessToken
using SnapshotHandle = UniqueHandle<InvalidValueHandleTraits>; // CreateToolhelp32Snapshot
using FileHandle = UniqueHandle<InvalidValueHandleTraits>;     // CreateFile
using FindHandle = UniqueHandle<FindHandleTraits>;

} // namespace quorvex::win32
