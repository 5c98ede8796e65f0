#pragma once
// Names for new files that nothing can be waiting at: a file made under a
// fixed name ("x.new") could meet a link another user left there, and
// removing that leftover by its path acts on what the link leads to under
// Wine. A fresh name is tried until the folder has nothing by that name.
#include <string>
#include <string_view>

namespace quorvex::win32 {

// "report.txt.quorvex-k3x9q2": the name, then six random letters or digits.
std::wstring FreshNameBeside(std::wstring_view name);

// Whether this is Wine, where a host link reads as what it leads to and
// deleting it deletes that (measured, Wine 8): links are then never deleted.
bool RunningUnderWine();

} // namespace quorvex::win32
