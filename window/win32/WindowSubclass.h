#pragma once
// The common controls' subclassing calls, looked up when the program runs:
// comctl32 has them from version 5.8 (Windows 2000) on, but exports them by
// name only from version 6, which Windows 2000 lacks (it ignores the
// program's manifest and gives the classic controls).
#include "platform/win32/LateBound.h"

#include <commctrl.h>

namespace ui::win32 {

struct SubclassCalls {
    using SetCall = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    using RemoveCall = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
    using DefaultCall = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
    SetCall Set;
    RemoveCall Remove;
    DefaultCall Default;
};

// By name, else by the ordinals of comctl32 5.8 (410, 412, 413). Where
// neither finds all three, none is used: a window is then left as its class
// made it (Set and Remove do nothing and return FALSE).
SubclassCalls
FindSubclassCalls(quorvex::win32::ExportFinder find = &quorvex::win32::FindLoadedExport);

// The calls of this system, found once.
const SubclassCalls& Subclassing();

} // namespace ui::win32
