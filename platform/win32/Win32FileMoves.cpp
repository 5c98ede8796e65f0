// Moving into the backup and back, and the files the backup writes.
#include "platform/win32/ChangeFailure.h"
#include "platform/win32/FreshNames.h"
#include "platform/win32/GrowingBuffer.h"
#include "platform/win32/HandleChanges.h"
#include "platform/win32/HandleCopy.h"
#include "platform/win32/Handles.h"
#include "platform/win32/HeldFolders.h"
#include "platform/win32/LongPath.h"
#include "platform/win32/OpenInFolder.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32HeldFolder.h"
#include "platform/win32/Win32SystemServices.h"

#include <shlobj.h>

#include <vector>

namespace quorvex {

namespace {

using win32::LastFailure;
using win32::Refusal;

std::optional<std::string> ReadAll(const std::wstring& path, DWORD share) {
    win32::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return std::nullopt;
    std::string bytes;
    std::vector<char> buffer(65536);
    for (DWORD read = 0;; bytes.append(buffer.data(), read)) {
        if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return std::nullopt;
        if (read == 0)
            return bytes;
    }
}

// A file that another program holds open may still be read when it allows
// others to read and write it.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Every byte written and flushed to the disk; a write cut short without an
// error ran out of room.
ChangeResult WriteAllFlushed(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return LastFailure();
    if (written != bytes.size())
        return ChangeResult::Failed(SurvivalReason::DiskFull);
    return win32::ResultOf(FlushFileBuffers(file));
}

// A copy that differs from its source was not saved; any other failure is
// the system's.
ChangeResult CopyFailure(DWORD error) {
    return error == ERROR_WRITE_FAULT
               ? ChangeResult::Failed(SurvivalReason::NotSaved, SystemError::Win32(error))
               : win32::FailureOf(error);
}

} // namespace

ChangeResult Win32SystemServices::WriteBinaryFile(std::string_view path, std::string_view bytes) {
    return ReplaceWholeFile(path, bytes);
}

ChangeResult Win32SystemServices::ReplaceWholeFile(std::string_view path, std::string_view bytes) {
    const std::wstring target = win32::ToLongPath(path);
    win32::HeldFolders way(win32::ParentOf(target), Chains());
    if (!way)
        return Refusal(way);
    // Made new under a fresh name inside the held folder, so that nothing
    // there (a link above all) is opened, and nothing is removed by a path.
    win32::FileHandle file;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        file = win32::OpenInFolder(way.Innermost(), win32::FreshNameBeside(win32::LeafOf(target)),
                                   {GENERIC_WRITE | DELETE, 0, win32::OpenFileOnly, true});
        if (!file && GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file)
        return LastFailure();
    PauseWhileHeld();
    if (const ChangeResult failure = WriteAllFlushed(file.Get(), bytes); !failure) {
        win32::DeleteWhenClosed(file.Get());
        return failure;
    }
    // Renamed through its handle into the held folder, over whatever the
    // target's name holds: a link there is replaced as a name.
    if (DWORD error =
            win32::RenameIntoFolder(file.Get(), way.Innermost(), win32::LeafOf(target), true)) {
        win32::DeleteWhenClosed(file.Get());
        return win32::FailureOf(error);
    }
    return ChangeResult::Done();
}

std::string Win32SystemServices::LinkedFolderOnWay(std::string_view path) {
    win32::HeldFolders way(win32::ParentOf(win32::ToLongPath(path)));
    return way.Status() == win32::HeldFolders::State::Link ? win32::WideToUtf8(way.Link())
                                                           : std::string();
}

std::optional<std::string> Win32SystemServices::ReadBinaryFile(std::string_view path) {
    return ReadAll(win32::ToLongPath(path), FILE_SHARE_READ);
}

ChangeResult Win32SystemServices::CreateFolder(std::string_view path) {
    const std::wstring full = win32::ToLongPath(path);
    // In a folder already held (each item's folder in a backup), made there
    // and held at once: no name on the way is looked up again.
    if (HANDLE parent = shared_ ? shared_->Chains.Find(win32::ParentOf(full)) : nullptr) {
        if (win32::FileHandle made = win32::MakeFolderToHold(parent, win32::LeafOf(full))) {
            shared_->Chains.Keep(full, std::move(made));
            return ChangeResult::Done();
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            return LastFailure();
    }
    std::vector<std::wstring> missing;
    for (std::wstring folder = full;
         GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;) {
        missing.push_back(folder);
        std::wstring parent = win32::ParentOf(folder);
        if (parent.empty() || parent == folder)
            break;
        folder = std::move(parent);
    }
    // From the top down, each made inside its parent held: never through a
    // link, nor in a parent swapped meanwhile.
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        win32::HeldFolders way(win32::ParentOf(*folder), Chains());
        if (!way)
            return Refusal(way);
        if (!win32::OpenInFolder(way.Innermost(), win32::LeafOf(*folder),
                                 {FILE_LIST_DIRECTORY, ShareAll, win32::OpenFolderOnly, true}) &&
            GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            return LastFailure();
    }
    if (win32::HeldFolders made(full, Chains()); !made)
        return Refusal(made);
    return ChangeResult::Done();
}

// A folder that moves may be a shared folder or hold one: the open of it
// is then refused, and it moves once they are let go.
ChangeResult Win32SystemServices::MovePath(std::string_view from, std::string_view to) {
    const std::wstring source = win32::ToLongPath(from);
    const std::wstring target = win32::ToLongPath(to);
    bool sharedInWay = false;
    ChangeResult moved = MoveHeld(source, target, sharedInWay);
    if (!sharedInWay)
        return moved;
    LetGoOfSharedFolders();
    return MoveHeld(source, target, sharedInWay);
}

ChangeResult Win32SystemServices::MoveHeld(const std::wstring& source, const std::wstring& target,
                                           bool& sharedInWay) {
    win32::HeldFolders sourceWay(win32::ParentOf(source), Chains());
    if (!sourceWay)
        return Refusal(sourceWay);
    win32::HeldFolders targetWay(win32::ParentOf(target), Chains());
    if (!targetWay)
        return Refusal(targetWay);
    // The item itself, opened inside its held folder, checked and moved
    // through one handle.
    win32::FileHandle item = win32::OpenInFolder(
        sourceWay.Innermost(), win32::LeafOf(source),
        {DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, ShareAll, win32::OpenForBackup});
    if (!item) {
        sharedInWay = GetLastError() == ERROR_SHARING_VIOLATION && shared_;
        return LastFailure();
    }
    const DWORD attributes = win32::CheckedAttributes(item.Get(), source);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastFailure();
    // Measured: Wine's MoveFileEx on a folder link moved the folder it led to.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return ChangeResult::Failed(SurvivalReason::LinkNotRemovable);
    PauseWhileHeld();
    // Nothing is replaced.
    const DWORD error =
        win32::RenameIntoFolder(item.Get(), targetWay.Innermost(), win32::LeafOf(target), false);
    if (error == ERROR_SUCCESS)
        return ChangeResult::Done();
    if (error != ERROR_NOT_SAME_DEVICE)
        return win32::FailureOf(error);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ChangeResult::Failed(
            SurvivalReason::NotSaved); // a tree moves only within its volume
    // Copied into the held target folder, then the original deleted through
    // its handle; a failure takes the copy back through the copy's.
    win32::FileHandle copy;
    if (DWORD copied =
            win32::CopyBetweenFolders(sourceWay.Innermost(), win32::LeafOf(source),
                                      targetWay.Innermost(), win32::LeafOf(target), copy))
        return CopyFailure(copied);
    if (attributes & FILE_ATTRIBUTE_READONLY)
        win32::SetAttributesOf(item.Get(), attributes & ~FILE_ATTRIBUTE_READONLY);
    const DWORD deleted = win32::DeleteWhenClosed(item.Get());
    if (deleted == ERROR_SUCCESS)
        return ChangeResult::Done();
    win32::SetAttributesOf(item.Get(), attributes);
    win32::DeleteWhenClosed(copy.Get());
    return win32::FailureOf(deleted);
}

ChangeResult Win32SystemServices::CopyFileVerified(std::string_view from, std::string_view to) {
    const std::wstring source = win32::ToLongPath(from);
    const std::wstring target = win32::ToLongPath(to);
    win32::HeldFolders sourceWay(win32::ParentOf(source), Chains());
    if (!sourceWay)
        return Refusal(sourceWay);
    win32::HeldFolders targetWay(win32::ParentOf(target), Chains());
    if (!targetWay)
        return Refusal(targetWay);
    win32::FileHandle copy;
    if (DWORD copied =
            win32::CopyBetweenFolders(sourceWay.Innermost(), win32::LeafOf(source),
                                      targetWay.Innermost(), win32::LeafOf(target), copy))
        return CopyFailure(copied);
    return ChangeResult::Done();
}

namespace {

class SharedHolds : public SharedFolderHolds {
  public:
    explicit SharedHolds(win32::SharedHoldings*& active) : active_(active) { active_ = &holdings_; }
    ~SharedHolds() override { active_ = nullptr; }
    SharedHolds(const SharedHolds&) = delete;
    SharedHolds& operator=(const SharedHolds&) = delete;

  private:
    win32::SharedHoldings holdings_;
    win32::SharedHoldings*& active_;
};

} // namespace

std::unique_ptr<SharedFolderHolds> Win32SystemServices::ShareHeldFolders() {
    if (shared_) // already shared: the outer sharing goes on
        return std::make_unique<SharedFolderHolds>();
    return std::make_unique<SharedHolds>(shared_);
}

void Win32SystemServices::LetGoOfSharedFolders() {
    if (shared_)
        shared_->LetGoAll();
}

win32::HeldChains* Win32SystemServices::Chains() const {
    return shared_ ? &shared_->Chains : nullptr;
}

HeldFolderResult Win32SystemServices::HoldFolder(std::string_view path) {
    HeldFolderResult held = shared_ ? shared_->Folders.Hold(win32::ToLongPath(path))
                                    : win32::Win32HeldFolder::Hold(win32::ToLongPath(path));
    if (held.Folder)
        PauseWhileHeld();
    return held;
}

std::string Win32SystemServices::CommonAppDataDirectory() {
    // CSIDL_COMMON_APPDATA: ProgramData, or All Users' Application Data on XP.
    wchar_t folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) !=
        S_OK)
        return WindowsDirectory().substr(0, 2) + "\\ProgramData";
    return win32::WideToUtf8(folder);
}

} // namespace quorvex
