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

// The name the list gives a file: "\??\C:\folder\file". Measured (Wine 8):
// MoveFileEx lists "\\?\C:\..." so, as Windows does (BackupServicesTest).
std::string ListedName(std::string_view path) {
    std::wstring name = win32::ToLongPath(path);
    if (name.starts_with(L"\\\\?\\"))
        name[1] = L'?';
    return win32::WideToUtf8(name);
}

// The list as it stands, read through the key held open, and what it is
// without the deletions of the file.
struct ListedDeletions {
    std::optional<std::string> Bytes; // nullopt: there is no list
    std::optional<std::string> Kept;  // nullopt: a list in a form not known here
};

ListedDeletions ReadWithout(win32::Win32Registry& registry, std::string_view path) {
    const std::optional<RegValue> pending = registry.ReadValue(PendingRenamesValue);
    if (!pending)
        return {};
    std::string list(pending->Data.begin(), pending->Data.end());
    std::optional<std::string> kept =
        pending->Type == RegMultiSz ? WithoutDeletionOf(list, ListedName(path)) : std::nullopt;
    return {std::move(list), std::move(kept)};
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
    if (ChangeResult opened = registry.OpenKey(SessionManager, false); !opened) {
        // One who may not change the list (a standard user on XP) may still
        // read it: where it holds no deletion of the file, none is to be
        // taken back.
        win32::Win32Registry reader(RegAccess::Read);
        reader.SetRoot(RegRoot::LocalMachine);
        if (!reader.OpenKey(SessionManager, false))
            return opened;
        const ListedDeletions listed = ReadWithout(reader, path);
        return !listed.Bytes || listed.Kept == listed.Bytes ? ChangeResult::Done() : opened;
    }
    const ListedDeletions listed = ReadWithout(registry, path);
    if (!listed.Bytes)
        return ChangeResult::Done(); // nothing waits for a restart
    // A list in a form not known here is not rewritten.
    if (!listed.Kept)
        return ChangeResult::Failed(SurvivalReason::Other);
    if (*listed.Kept == *listed.Bytes)
        return ChangeResult::Done();
    const std::string& kept = *listed.Kept;
    const ChangeResult written =
        kept.empty() ? registry.DeleteValue(PendingRenamesValue)
                     : registry.WriteValue(PendingRenamesValue,
                                           RegValue{RegMultiSz, {kept.begin(), kept.end()}});
    tookOut = static_cast<bool>(written);
    return written;
}

} // namespace quorvex
