// What the 32-bit program meets on Windows 2000. The calls newer than it,
// bound as the program binds them: to the system's own where it has one, and
// where it lacks one to the fallback, which must do what the program needs of
// it ("lacks" is a finder that finds less than Wine exports). And the classic
// common controls, which Windows 2000 gives every program.
#include "platform/win32/Handles.h"
#include "platform/win32/NewerCalls.h"
#include "window/win32/WindowSubclass.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <vector>

namespace quorvex {
namespace {

using win32::FindLoadedExport;

FARPROC FindNothing(const wchar_t*, const char*) {
    return nullptr;
}

// comctl32 before version 6: its subclassing calls by ordinal only.
FARPROC FindOrdinalsOnly(const wchar_t* library, const char* name) {
    return IS_INTRESOURCE(name) ? FindLoadedExport(library, name) : nullptr;
}

template <typename Call> void* Address(Call call) {
    return reinterpret_cast<void*>(call);
}

void* SystemExport(const wchar_t* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(library), name));
}

struct KernelCall {
    const char* Name;
    void* (*Bind)(win32::ExportFinder find);
};

const std::vector<KernelCall> KernelCalls = {
    {"GetTickCount64", [](win32::ExportFinder f) { return Address(win32::BindTickCount64(f)); }},
    {"AddVectoredExceptionHandler",
     [](win32::ExportFinder f) { return Address(win32::BindAddVectoredExceptionHandler(f)); }},
    {"RemoveVectoredExceptionHandler",
     [](win32::ExportFinder f) { return Address(win32::BindRemoveVectoredExceptionHandler(f)); }},
    {"AttachConsole", [](win32::ExportFinder f) { return Address(win32::BindAttachConsole(f)); }},
    {"GetFinalPathNameByHandleW",
     [](win32::ExportFinder f) { return Address(win32::BindFinalPathNameByHandle(f)); }},
};

TEST(NewerCalls, WhereTheSystemHasACallItsOwnIsTakenAndWhereItLacksItAFallback) {
    for (const KernelCall& call : KernelCalls) {
        void* own = SystemExport(L"kernel32.dll", call.Name);
        ASSERT_NE(own, nullptr) << call.Name << ": Wine exports it";
        EXPECT_EQ(call.Bind(&FindLoadedExport), own) << call.Name;
        void* fallback = call.Bind(&FindNothing);
        EXPECT_NE(fallback, nullptr) << call.Name;
        EXPECT_NE(fallback, own) << call.Name;
    }
}

TEST(NewerCalls, WithoutGetTickCount64TheCountFollowsGetTickCountAndNeverGoesBack) {
    const win32::TickCount64Call ticks = win32::BindTickCount64(&FindNothing);
    ULONGLONG last = 0;
    for (int i = 0; i < 20; ++i) {
        const DWORD before = GetTickCount();
        const ULONGLONG read = ticks();
        const DWORD after = GetTickCount();
        // The low 32 bits are the reading, taken between the two.
        EXPECT_LE(static_cast<DWORD>(read - before), static_cast<DWORD>(after - before));
        EXPECT_GE(read, last);
        last = read;
        Sleep(2);
    }
}

LONG WINAPI NeverCalled(EXCEPTION_POINTERS*) {
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(NewerCalls, WithoutVectoredHandlersNoneIsAddedAndNoneRemoved) {
    const win32::AddVectoredHandlerCall add = win32::BindAddVectoredExceptionHandler(&FindNothing);
    const win32::RemoveVectoredHandlerCall remove =
        win32::BindRemoveVectoredExceptionHandler(&FindNothing);
    PVOID handle = add(1, &NeverCalled);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(remove(handle), 0u);
}

TEST(NewerCalls, WithoutAttachConsoleThereIsNoConsoleToWriteTo) {
    const win32::AttachConsoleCall attach = win32::BindAttachConsole(&FindNothing);
    EXPECT_FALSE(attach(ATTACH_PARENT_PROCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

TEST(NewerCalls, WithoutGetFinalPathNameByHandleNoHandleHasAPath) {
    wchar_t system[MAX_PATH];
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const win32::FileHandle folder(CreateFileW(system, FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(folder);
    wchar_t path[MAX_PATH];
    const win32::FinalPathNameCall finalPath = win32::BindFinalPathNameByHandle(&FindNothing);
    EXPECT_EQ(finalPath(folder.Get(), path, MAX_PATH, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

// A plain window whose procedure counts the messages it gets, and a
// subclass that counts them first and passes them on.
int reachedWindow = 0;
int reachedSubclass = 0;
constexpr UINT Probe = WM_APP + 7;

LRESULT CALLBACK CountingWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == Probe)
        return ++reachedWindow;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK CountingSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                  DWORD_PTR calls) {
    if (msg == Probe)
        ++reachedSubclass;
    return reinterpret_cast<const ui::win32::SubclassCalls*>(calls)->Default(hwnd, msg, wp, lp);
}

struct SubclassedWindow : ::testing::Test {
    void SetUp() override {
        InitCommonControls();
        WNDCLASSW type{};
        type.lpfnWndProc = &CountingWindow;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"QuorvexSubclassProbe";
        RegisterClassW(&type);
        window = CreateWindowExW(0, type.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                 nullptr, type.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        reachedWindow = reachedSubclass = 0;
    }
    void TearDown() override { DestroyWindow(window); }
    HWND window = nullptr;
};

TEST_F(SubclassedWindow, ByOrdinalTheCommonControlsOfVersion5SubclassAsByName) {
    const ui::win32::SubclassCalls byOrdinal = ui::win32::FindSubclassCalls(&FindOrdinalsOnly);
    EXPECT_EQ(Address(byOrdinal.Set), SystemExport(L"comctl32.dll", "SetWindowSubclass"));
    EXPECT_EQ(Address(byOrdinal.Remove), SystemExport(L"comctl32.dll", "RemoveWindowSubclass"));
    EXPECT_EQ(Address(byOrdinal.Default), SystemExport(L"comctl32.dll", "DefSubclassProc"));

    ASSERT_TRUE(
        byOrdinal.Set(window, &CountingSubclass, 1, reinterpret_cast<DWORD_PTR>(&byOrdinal)));
    EXPECT_EQ(SendMessageW(window, Probe, 0, 0), 1) << "passed on to the window's procedure";
    EXPECT_EQ(reachedSubclass, 1);
    ASSERT_TRUE(byOrdinal.Remove(window, &CountingSubclass, 1));
    SendMessageW(window, Probe, 0, 0);
    EXPECT_EQ(reachedSubclass, 1) << "removed";
    EXPECT_EQ(reachedWindow, 2);
}

TEST_F(SubclassedWindow, WithoutSubclassingTheWindowKeepsItsOwnProcedure) {
    const ui::win32::SubclassCalls none = ui::win32::FindSubclassCalls(&FindNothing);
    EXPECT_FALSE(none.Set(window, &CountingSubclass, 1, reinterpret_cast<DWORD_PTR>(&none)));
    EXPECT_EQ(SendMessageW(window, Probe, 0, 0), 1);
    EXPECT_EQ(reachedSubclass, 0);
    EXPECT_FALSE(none.Remove(window, &CountingSubclass, 1));
}

// A program without a manifest, as these tests are, gets the common controls
// of version 5.8x, which Windows 2000 gives every program whatever its
// manifest asks: the list view and window tests beside this one show the
// check-box list and the subclassed buttons working with them.
TEST(ClassicControls, TheWindowTestsRunOnTheCommonControlsOfWindows2000) {
    InitCommonControls();
    const auto version = win32::LookUp<DLLGETVERSIONPROC>(L"comctl32.dll", "DllGetVersion");
    ASSERT_NE(version, nullptr);
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    ASSERT_EQ(version(&info), S_OK);
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_GE(info.dwMinorVersion, 80u);
}

} // namespace
} // namespace quorvex
