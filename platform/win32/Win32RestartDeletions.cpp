// Removal at the next start of Windows, and taking it back.
#include "engine/core/PendingRenames.h"
#include "engine/core/RegistryTypeCodes.h"
#include "platform/win32/ChangeFailure.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32SystemServices.h"

namespace quorvex {

namespace {

constexpr std::string_view SessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr std::string_view PendingRenamesValue = "PendingFileRenameOperations";

// The name the list gives a file: "\??\C:\folder\file". Measured (Wine 8):
// MoveFileEx lists "\\?\C:\..." so, as Windows does (BackupServicesTest).
std::string ListedName(std::string_view path) {
    std::wstring name = win32::ToLongPath(path);
    if (name.starts_with(L"\\\\?\\"))
        name[1] = L'?';
    return win32::WideToUtf8(name);
}

} // namespace

ChangeResult Win32SystemServices::DeleteAtRestart(std::string_view path) {
    // Measured: Wine writes PendingFileRenameOperations too, and its
    // "wineboot -r" carries it out.
    if (MoveFileExW(win32::ToLongPath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        return ChangeResult::Done();
    return win32::LastFailure();
}

ChangeResult Win32SystemServices::CancelDeleteAtRestart(std::string_view path, bool& tookOut) {
    tookOut = false;
    win32::Win32Registry registry(RegAccess::ReadWrite);
    registry.SetRoot(RegRoot::LocalMachine);
    if (ChangeResult opened = registry.OpenKey(SessionManager, false); !opened)
        return opened;
    const std::optional<RegValue> pending = registry.ReadValue(PendingRenamesValue);
    if (!pending)
        return ChangeResult::Done(); // nothing waits for a restart
    const std::string list(pending->Data.begin(), pending->Data.end());
    const std::optional<std::string> kept = WithoutDeletionOf(list, ListedName(path));
    // A list in a form not known here is not rewritten.
    if (pending->Type != RegMultiSz || !kept)
        return ChangeResult::Failed(SurvivalReason::Other);
    if (*kept == list)
        return ChangeResult::Done();
    const ChangeResult written =
        kept->empty() ? registry.DeleteValue(PendingRenamesValue)
                      : registry.WriteValue(PendingRenamesValue,
                                            RegValue{RegMultiSz, {kept->begin(), kept->end()}});
    tookOut = static_cast<bool>(written);
    return written;
}

} // namespace quorvex
