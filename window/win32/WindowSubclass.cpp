#include "window/win32/WindowSubclass.h"

namespace ui::win32 {

namespace {

constexpr const wchar_t* CommonControls = L"comctl32.dll";

BOOL WINAPI SetNoSubclass(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR) {
    return FALSE;
}

BOOL WINAPI RemoveNoSubclass(HWND, SUBCLASSPROC, UINT_PTR) {
    return FALSE;
}

// Never reached: only a subclass that Set installed calls it.
LRESULT WINAPI NoDefaultSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

SubclassCalls Find(quorvex::win32::ExportFinder find, const char* set, const char* remove,
                   const char* byDefault) {
    using quorvex::win32::LookUp;
    return {LookUp<SubclassCalls::SetCall>(CommonControls, set, find),
            LookUp<SubclassCalls::RemoveCall>(CommonControls, remove, find),
            LookUp<SubclassCalls::DefaultCall>(CommonControls, byDefault, find)};
}

bool Complete(const SubclassCalls& calls) {
    return calls.Set && calls.Remove && calls.Default;
}

} // namespace

SubclassCalls FindSubclassCalls(quorvex::win32::ExportFinder find) {
    SubclassCalls calls =
        Find(find, "SetWindowSubclass", "RemoveWindowSubclass", "DefSubclassProc");
    if (!Complete(calls))
        calls = Find(find, MAKEINTRESOURCEA(410), MAKEINTRESOURCEA(412), MAKEINTRESOURCEA(413));
    if (!Complete(calls))
        calls = {&SetNoSubclass, &RemoveNoSubclass, &NoDefaultSubclass};
    return calls;
}

const SubclassCalls& Subclassing() {
    static const SubclassCalls calls = FindSubclassCalls();
    return calls;
}

} // namespace ui::win32
