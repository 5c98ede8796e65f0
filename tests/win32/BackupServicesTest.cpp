// The system services the backup stands on, under Wine: moves that never
// replace and never follow a link, copies of files held open, removal at the
// next start, values read and written exactly as stored, paths taken exactly
// as listed, and reports that keep every character.
#include "RawRegistry.h"
#include "WineFiles.h"
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {
namespace {

using namespace rawregistry;
using namespace winetree;

// GoogleTest builds a new fixture for each test, so nothing passes from one test to the next
// through these members. The registry does outlast a test, which is why tests below clear their
// keys or put a value back themselves.
class BackupServices : public ::testing::Test {
  protected:
    Win32SystemServices services_;
    const ScratchFolder folder_{"QuorvexBackupServices"};
};

TEST_F(BackupServices, AMoveTakesFilesAndTreesAndNeverReplaces) {
    // Hidden and read-only are set so the test shows two things: these attributes do not stop the
    // move, and the file still has them at its new place.
    ASSERT_TRUE(
        MakeFile(folder_ / "tsad.dll", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY, "bytes"));
    ASSERT_TRUE(MakeFolder(folder_ / "Tree"));
    ASSERT_TRUE(MakeFile(folder_ / "Tree\\ad.gif", FILE_ATTRIBUTE_NORMAL, "gif"));
    ASSERT_TRUE(MakeFolder(folder_ / "Saved"));
    // This file occupies a target name for the refused move further down. Its content differs from
    // the one moved against it, so the text alone tells which file survived where.
    ASSERT_TRUE(MakeFile(folder_ / "Saved\\taken.dll", FILE_ATTRIBUTE_NORMAL, "other"));

    EXPECT_TRUE(services_.MovePath(folder_ / "tsad.dll", folder_ / "Saved\\tsad.dll"));
    EXPECT_TRUE(services_.MovePath(folder_ / "Tree", folder_ / "Saved\\Tree"));
    EXPECT_EQ(FileContent(folder_ / "Saved\\tsad.dll"), "bytes");
    // The mask leaves out bits the file system may set by itself, such as archive, so only the two
    // attributes given above are compared.
    EXPECT_EQ(RawAttributes(folder_ / "Saved\\tsad.dll") &
                  (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(FileContent(folder_ / "Saved\\Tree\\ad.gif"), "gif");
    EXPECT_FALSE(Exists(folder_ / "tsad.dll"));

    ASSERT_TRUE(MakeFile(folder_ / "taken.dll", FILE_ATTRIBUTE_NORMAL, "mine"));
    const ChangeResult taken =
        services_.MovePath(folder_ / "taken.dll", folder_ / "Saved\\taken.dll");
    // No words of its own: the system's code goes with it.
    EXPECT_EQ(taken.Reason(), SurvivalReason::Other);
    EXPECT_EQ(taken.Code(), SystemError::Win32(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(taken.Text(), "not removed: error 183");
    // A refused move must leave both ends as they were: "other" still at the target, "mine" still
    // at the source.
    EXPECT_EQ(FileContent(folder_ / "Saved\\taken.dll"), "other");
    EXPECT_EQ(FileContent(folder_ / "taken.dll"), "mine");
}

// Measured: Wine's MoveFileEx on a folder link moves the folder it leads to.
TEST_F(BackupServices, ALinkIsNeverMoved) {
    ASSERT_TRUE(MakeFolder(folder_ / "Target"));
    // The file is the witness: if the move followed the link, keep.txt would leave Target, and the
    // last check would no longer find it.
    ASSERT_TRUE(MakeFile(folder_ / "Target\\keep.txt", FILE_ATTRIBUTE_NORMAL, "keep"));
    ASSERT_TRUE(MakeFolderLink(folder_ / "Link", folder_ / "Target"));
    ASSERT_TRUE(MakeFolder(folder_ / "Saved"));

    ChangeResult moved = services_.MovePath(folder_ / "Link", folder_ / "Saved\\Link");
    EXPECT_EQ(moved.Reason(), SurvivalReason::LinkNotRemovable);
    EXPECT_TRUE(IsFolderLink(folder_ / "Link"));
    EXPECT_FALSE(Exists(folder_ / "Saved\\Link"));
    EXPECT_EQ(FileContent(folder_ / "Target\\keep.txt"), "keep");
}

// A record is added at the end of a plain file that exists: never to a
// folder or a folder link, and no file is made for it.
TEST_F(BackupServices, ARecordIsAppendedOnlyToAPlainFileThatExists) {
    // Opening for appending makes no file, so the manifest has to be written first.
    // ReplaceWholeFile serves for that, as it also works where no file stands yet.
    ASSERT_TRUE(services_.ReplaceWholeFile(folder_ / "manifest.txt", "head\r\n"));
    {
        // The block ends the life of the open file before the content is read back, so the check
        // sees what is left after closing.
        AppendingFileResult manifest = services_.OpenForAppending(folder_ / "manifest.txt");
        ASSERT_TRUE(manifest.File);
        EXPECT_TRUE(manifest.File->Append("one\r\n"));
        EXPECT_TRUE(manifest.File->Append("two\r\n"));
    }
    EXPECT_EQ(FileContent(folder_ / "manifest.txt"), "head\r\none\r\ntwo\r\n");

    ASSERT_TRUE(MakeFolder(folder_ / "Target"));
    ASSERT_TRUE(MakeFolderLink(folder_ / "Link", folder_ / "Target"));
    // A missing file gives the system's code 2, while a folder and a link to one both read as
    // "access denied": the text does not tell those two apart.
    const struct {
        const char* Name;
        const char* Why;
    } refused[] = {
        {"missing.txt", "not removed: error 2"},
        {"Target", "access denied"},
        {"Link", "access denied"},
    };
    for (const auto& file : refused)
        EXPECT_EQ(services_.OpenForAppending(folder_ / file.Name).Failure.Text(), file.Why)
            << file.Name;
    EXPECT_FALSE(Exists(folder_ / "missing.txt"));
    EXPECT_TRUE(IsFolderLink(folder_ / "Link"));
}

TEST_F(BackupServices, AFileHeldOpenForReadingIsCopiedAndGoesAtRestart) {
    const std::string held = folder_ / "amcis.dll";
    ASSERT_TRUE(MakeFile(held, FILE_ATTRIBUTE_SYSTEM, "module"));
    // The sharing mode lets others read but not delete. A move needs delete access and meets a
    // sharing violation, while a copy only reads and succeeds. The handle lives to the end of the
    // test, so every step below runs against a file in use.
    win32::FileHandle holder(CreateFileW(LongForm(held).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    ASSERT_TRUE(MakeFolder(folder_ / "Saved"));

    ChangeResult moved = services_.MovePath(held, folder_ / "Saved\\moved.dll");
    EXPECT_EQ(moved.Reason(), SurvivalReason::InUse);
    EXPECT_EQ(moved.Code(), SystemError::Win32(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(services_.CopyFileVerified(held, folder_ / "Saved\\amcis.dll"));
    EXPECT_EQ(FileContent(folder_ / "Saved\\amcis.dll"), "module");
    EXPECT_TRUE(RawAttributes(folder_ / "Saved\\amcis.dll") & FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(services_.CopyFileVerified(held, folder_ / "Saved\\amcis.dll").Text(),
              "not removed: error 183")
        << "a copy never replaces";

    EXPECT_TRUE(services_.DeleteAtRestart(held));
    win32::RegKey session =
        OpenKey(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager",
                KEY_READ | KEY_WOW64_64KEY);
    ASSERT_TRUE(session);
    wchar_t pending[4096] = {};
    // The size given is one character short of the zeroed buffer, 8190 of 8192 bytes, so the text
    // ends in a zero even if the value's data does not.
    DWORD size = sizeof pending - sizeof(wchar_t);
    ASSERT_EQ(RegQueryValueExW(session.Get(), L"PendingFileRenameOperations", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(pending), &size),
              ERROR_SUCCESS);
    // Building the string from a plain pointer stops at the first terminator, so this compares the
    // first string in the list and nothing after it.
    EXPECT_EQ(std::wstring(pending), L"\\??\\" + win32::Utf8ToWide(held));
    EXPECT_TRUE(Exists(held)) << "until Windows starts again";
}

const std::wstring SessionManager = L"System\\CurrentControlSet\\Control\\Session Manager";
const wchar_t* const PendingValue = L"PendingFileRenameOperations";

// The list of what Windows renames or deletes at its next start, emptied
// for a test and put back after it.
class EmptiedPendingList {
  public:
    // The member is initialised before the body runs, so the value is read before it is deleted.
    // Without a value the deletion changes nothing and saved_ stays nullopt.
    EmptiedPendingList() : saved_(Read()) { RegDeleteValueW(Key().Get(), PendingValue); }
    ~EmptiedPendingList() {
        // Deleted even when nothing was saved: entries a test added must go, and a value that was
        // absent before must be absent again. As a destructor this also runs when a failed ASSERT
        // leaves the test early.
        RegDeleteValueW(Key().Get(), PendingValue);
        if (saved_)
            SetValue(Key().Get(), PendingValue, REG_MULTI_SZ, saved_->data(),
                     saved_->size() * sizeof(wchar_t));
    }
    EmptiedPendingList(const EmptiedPendingList&) = delete;
    EmptiedPendingList& operator=(const EmptiedPendingList&) = delete;

    // As stored: strings with their terminators. nullopt without the value.
    static std::optional<std::wstring> Read() {
        std::wstring list(32768, L'\0');
        // The size is in bytes both ways: the buffer offers 65536 for its 32768 characters, and a
        // value of 20 bytes comes back as a string of 10 characters, inner and final terminators
        // included.
        DWORD size = static_cast<DWORD>(list.size() * sizeof(wchar_t));
        if (RegQueryValueExW(Key().Get(), PendingValue, nullptr, nullptr,
                             reinterpret_cast<BYTE*>(list.data()), &size) != ERROR_SUCCESS)
            return std::nullopt;
        list.resize(size / sizeof(wchar_t));
        return list;
    }

  private:
    // Opened anew for each call. The returned key is a temporary that lives to the end of the full
    // expression, long enough for the registry call it is passed to.
    static win32::RegKey Key() {
        return OpenKey(HKEY_LOCAL_MACHINE, SessionManager,
                       KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY);
    }
    std::optional<std::wstring> saved_;
};

// Each string with its terminator.
std::wstring Listed(std::initializer_list<std::wstring> strings) {
    // Adding the character L'\0' really lengthens the string, where a literal L"\0" would add
    // nothing. Listed({L"a", L""}) is three characters: the letter, its terminator and the
    // terminator of the empty string.
    std::wstring list;
    for (const std::wstring& text : strings)
        list += text + L'\0';
    return list;
}

std::wstring NtName(const std::string& path) {
    return L"\\??\\" + win32::Utf8ToWide(path);
}

TEST_F(BackupServices, ARestartDeletionTakenBackLeavesEveryOtherEntry) {
    const std::string a = folder_ / "a.dll";
    const std::string b = folder_ / "b.dll";
    const std::string c = folder_ / "c.dll";
    const std::string d = folder_ / "d.dll";
    for (const std::string& file : {a, b, c})
        ASSERT_TRUE(MakeFile(file));
    {
        // The comparisons below are of the whole list, so it has to start empty. The block puts
        // the former list back before the second part empties it again.
        const EmptiedPendingList emptied;
        ASSERT_TRUE(services_.DeleteAtRestart(a));
        // Called directly to get a rename into the list between the deletions. d.dll is only its
        // target name and is never made.
        ASSERT_TRUE(
            MoveFileExW(LongForm(c).c_str(), LongForm(d).c_str(), MOVEFILE_DELAY_UNTIL_REBOOT));
        ASSERT_TRUE(services_.DeleteAtRestart(b));
        // The second entry for the same file shows that taking back removes every match and not
        // just the first.
        ASSERT_TRUE(services_.DeleteAtRestart(a));
        // Measured (Wine 8): "\??\" and the path without its "\\?\", an
        // empty target for a deletion, and the empty string ending the list.
        ASSERT_EQ(EmptiedPendingList::Read(), Listed({NtName(a), L"", NtName(c), NtName(d),
                                                      NtName(b), L"", NtName(a), L"", L""}));

        bool tookOut = false;
        EXPECT_TRUE(services_.CancelDeleteAtRestart(AsciiUpper(a), tookOut)) << "letter case aside";
        EXPECT_TRUE(tookOut);
        // Four pairs and the closing empty string make nine strings. Both pairs of a.dll go, which
        // leaves two pairs and the closing string: five, in their old order.
        const std::wstring rest = Listed({NtName(c), NtName(d), NtName(b), L"", L""});
        EXPECT_EQ(EmptiedPendingList::Read(), rest)
            << "every deletion of a.dll goes, the rename of c.dll and the deletion of b.dll stay";
        // tookOut is still true from the call before, so finding it false afterwards proves that
        // the call itself resets it.
        EXPECT_TRUE(services_.CancelDeleteAtRestart(c, tookOut)) << "a rename is no deletion";
        EXPECT_FALSE(tookOut) << "a rename is no deletion";
        EXPECT_TRUE(services_.CancelDeleteAtRestart(a, tookOut)) << "nothing left to take back";
        EXPECT_FALSE(tookOut) << "nothing left to take back";
        EXPECT_EQ(EmptiedPendingList::Read(), rest);
    }
    {
        const EmptiedPendingList emptied;
        ASSERT_TRUE(services_.DeleteAtRestart(b));
        bool tookOut = false;
        EXPECT_TRUE(services_.CancelDeleteAtRestart(b, tookOut));
        EXPECT_TRUE(tookOut);
        // nullopt means the value is absent. A value left behind with only its terminator would
        // read as a string and fail here.
        EXPECT_EQ(EmptiedPendingList::Read(), std::nullopt) << "with no entry left the value goes";
    }
}

// The list's key with the right to change its values denied to everyone, as
// a standard user of XP finds it; its own access list back after.
class PendingListNotWritable {
  public:
    // The key is opened for reading and changing its access list before that list is replaced.
    // Rights are checked on opening, so this handle can still put the old list back later.
    PendingListNotWritable()
        : key_(OpenKey(HKEY_LOCAL_MACHINE, SessionManager,
                       READ_CONTROL | WRITE_DAC | KEY_WOW64_64KEY)) {
        // The first call has no buffer and only reports the size needed; the second fills the
        // buffer of that size.
        DWORD size = 0;
        RegGetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, nullptr, &size);
        saved_.resize(size);
        RegGetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, saved_.data(), &size);
        // The conversion allocates the descriptor, and the caller must release it with LocalFree
        // once the key has taken it over. The denying entry stands first because entries are
        // checked in order and the allowing one grants full access.
        PSECURITY_DESCRIPTOR denied = nullptr;
        // Denied: set value, create sub-key; the rest allowed.
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;0x6;;;WD)(A;;KA;;;WD)",
                                                             SDDL_REVISION_1, &denied, nullptr);
        RegSetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, denied);
        LocalFree(denied);
    }
    ~PendingListNotWritable() {
        RegSetKeySecurity(key_.Get(), DACL_SECURITY_INFORMATION, saved_.data());
    }
    PendingListNotWritable(const PendingListNotWritable&) = delete;
    PendingListNotWritable& operator=(const PendingListNotWritable&) = delete;

  private:
    win32::RegKey key_;
    std::vector<BYTE> saved_;
};

// Where the list cannot be changed, a file it does not delete has nothing
// to take back (a put back after the restart goes on); one it deletes is
// refused with the system's reason, and the list stays.
TEST_F(BackupServices, ARestartDeletionNotListedNeedsNoRightToChangeTheList) {
    const std::string a = folder_ / "a.dll";
    const std::string b = folder_ / "b.dll";
    for (const std::string& file : {a, b})
        ASSERT_TRUE(MakeFile(file));
    // Declared outside the block that denies changes, so the denial ends first. In the other order
    // this object could not delete or restore the value.
    const EmptiedPendingList emptied;
    ASSERT_TRUE(services_.DeleteAtRestart(b));
    // Read opens the key with the right to set values too, so the list is read before the denial
    // begins and again after it ends, not in between.
    const std::optional<std::wstring> listed = EmptiedPendingList::Read();
    {
        const PendingListNotWritable denied;
        // Starts as true so that the false checked below must come from the call.
        bool tookOut = true;
        EXPECT_TRUE(services_.CancelDeleteAtRestart(a, tookOut));
        EXPECT_FALSE(tookOut);
        const ChangeResult refused = services_.CancelDeleteAtRestart(b, tookOut);
        EXPECT_EQ(refused.Reason(), SurvivalReason::AccessDenied);
        EXPECT_FALSE(tookOut);
    }
    EXPECT_EQ(EmptiedPendingList::Read(), listed);
}

TEST_F(BackupServices, NamesEndingInADotOrASpaceAreNotTheNamesWithout) {
    ASSERT_TRUE(MakeFolder(folder_ / "Elsewhere"));
    ASSERT_TRUE(MakeFile(folder_ / "Elsewhere\\tsad.dll", FILE_ATTRIBUTE_NORMAL, "outside"));
    ASSERT_TRUE(MakeFolder(folder_ / "Saved"));
    for (const char* name : {"x.", "y "}) {
        const std::string real = folder_ / name;
        // Usual Win32 path handling drops a final dot or space, so "x." would become "x". That
        // shorter name is made a link to Elsewhere: a path that loses its last character lands on
        // the file holding "outside".
        const std::string stripped = real.substr(0, real.size() - 1);
        ASSERT_TRUE(MakeFolder(real));
        ASSERT_TRUE(MakeFile(real + "\\tsad.dll", FILE_ATTRIBUTE_NORMAL, "inside"));
        ASSERT_TRUE(MakeFolderLink(stripped, folder_ / "Elsewhere"));

        EXPECT_TRUE(services_.FileExists(real + "\\tsad.dll")) << name;
        FindData first;
        EXPECT_TRUE(services_.FindFirst(real + "\\*.*", first)) << name;
        EXPECT_TRUE(services_.MovePath(real + "\\tsad.dll", folder_ / "Saved\\tsad.dll")) << name;
        // Both places hold a tsad.dll, so the content tells which one was moved.
        EXPECT_EQ(FileContent(folder_ / "Saved\\tsad.dll"), "inside") << name;
        EXPECT_EQ(FileContent(folder_ / "Elsewhere\\tsad.dll"), "outside") << name;
        // Clears the target for the next name, since a move never replaces a file.
        DeleteFileW(LongForm(folder_ / "Saved\\tsad.dll").c_str());
    }
}

TEST_F(BackupServices, AReportKeepsEveryCharacter) {
    struct Case {
        std::string Text;
        std::string Bytes;
    };
    // Text that fits code page 1252 is written in it, one byte a character: C3 BC becomes FC. Text
    // with characters outside it is written as UTF-8 behind the mark EF BB BF, even where part of
    // it would fit. The literals are split before the "e" because it would otherwise be read as
    // another hex digit.
    const Case cases[] = {
        {"C:\\Gr\xC3\xBC\xC3\x9F"
         "e\\tsad.dll\r\n",
         "C:\\Gr\xFC\xDF"
         "e\\tsad.dll\r\n"},
        {"C:\\u\\\xD0\x94\xD0\xBE\xD0\xBC\\tsad.dll\r\n",
         "\xEF\xBB\xBF"
         "C:\\u\\\xD0\x94\xD0\xBE\xD0\xBC\\tsad.dll\r\n"},
        {"\xE6\x97\xA5\xE6\x9C\xAC and Gr\xC3\xBC\xC3\x9F"
         "e\r\n",
         "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC and Gr\xC3\xBC\xC3\x9F"
         "e\r\n"},
    };
    ASSERT_EQ(GetACP(), 1252u) << "the expected bytes are those of Wine's default code page";
    for (const Case& c : cases) {
        EXPECT_TRUE(services_.WriteReportFile(folder_ / "report.txt", c.Text));
        EXPECT_EQ(FileContent(folder_ / "report.txt"), c.Bytes);
    }
}

TEST_F(BackupServices, AnOpenKeyNamesItselfAsStored) {
    const std::wstring key = L"Software\\QuorvexBackupServicesTest";
    // A key left by a run that was stopped would keep the letter case it was first made with, so
    // the tree is removed before it is created.
    DeleteTree(HKEY_CURRENT_USER, key, KEY_WOW64_32KEY);
    CreateKey(HKEY_CURRENT_USER, key + L"\\MiXed Case.{x}", KEY_WOW64_32KEY);
    auto registry = services_.CreateRegistry(RegAccess::Read);
    registry->SetRoot(RegRoot::CurrentUser);
    ASSERT_TRUE(registry->OpenKey("software\\quorvexbackupservicestest\\MIXED CASE.{X}", false));
    EXPECT_EQ(registry->OpenKeyName(), "MiXed Case.{x}");
    registry->CloseKey();
    EXPECT_EQ(registry->OpenKeyName(), std::nullopt) << "no key open";
    DeleteTree(HKEY_CURRENT_USER, key, KEY_WOW64_32KEY);
}

TEST_F(BackupServices, ValuesAreReadAndWrittenExactlyAsStored) {
    const std::wstring key = L"Software\\QuorvexBackupServicesTest";
    DeleteTree(HKEY_CURRENT_USER, key, KEY_WOW64_32KEY);
    // (A text written without its terminator is not among them: measured,
    // Wine adds one, where Windows keeps the bytes as given.)
    const RegValue values[] = {
        {REG_SZ, {'a', 0, 0, 0}},
        {REG_EXPAND_SZ, {'%', 0, 'x', 0, '%', 0, 0, 0}},
        {REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {REG_DWORD, {1, 2, 3, 4}},
        {REG_BINARY, {}},
        {11 /* REG_QWORD */, {1, 2, 3, 4, 5, 6, 7, 8}},
        {REG_NONE, {9}},
    };
    auto registry = services_.CreateRegistry(RegAccess::ReadWrite);
    registry->SetRoot(RegRoot::CurrentUser);
    // The tree was just deleted, so the key has to be created here, which the true asks for; the
    // test above opens an existing key with false.
    ASSERT_TRUE(registry->OpenKey(win32::WideToUtf8(key), true));
    for (std::size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(registry->WriteValue(std::to_string(i), values[i]));
    // The count shows that nothing beyond the values written here is listed, which holds because
    // the key started out empty.
    EXPECT_EQ(registry->GetValueNames().size(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(registry->ReadValue(std::to_string(i)), values[i]) << i;
    // A missing value is nullopt, distinct from value 4, which exists with no bytes at all.
    EXPECT_EQ(registry->ReadValue("missing"), std::nullopt);
    // Closed first because Windows only finishes deleting a key once the last handle to it is
    // gone.
    registry->CloseKey();
    DeleteTree(HKEY_CURRENT_USER, key, KEY_WOW64_32KEY);
}

} // namespace
} // namespace quorvex
