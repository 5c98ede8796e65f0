#pragma once
// Every file call takes its path in the "\\?\" form (or "\\?\UNC\" for a
// network path), so paths longer than MAX_PATH work; callers never see that
// form.
#include <string>
#include <string_view>

namespace quorvex::win32 {

// Full path of a UTF-8 path or pattern in the long form. A path already in
// that form is kept as it is.
std::wstring ToLongPath(std::string_view path);
// The same path in its usual form.
std::wstring WithoutLongPrefix(std::wstring_view path);

} // namespace quorvex::win32
