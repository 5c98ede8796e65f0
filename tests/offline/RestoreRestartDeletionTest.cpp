// A file quorvex.exe found in use on the running Windows was copied into its
// backup and listed in the SYSTEM hive for deletion at the next start. Put
// back from the mounted drive before that start, it is taken off the list,
// and every other entry stays.
#include "engine/core/Utf16.h"
#include "offline/support/FixtureInstallation.h"
#include "offline/support/HiveImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"
#include "platform/offline/Hive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace quorvex::offline::fixtures {
namespace {

// The list's bytes: each string with its terminator, then the list's end.
std::vector<std::uint8_t> Listed(std::initializer_list<const char*> strings) {
    std::u16string units;
    for (const char* text : strings)
        units += Utf8ToUtf16(text) + u'\0';
    units += u'\0';
    const std::string bytes = Utf16ToBytes(units);
    return {bytes.begin(), bytes.end()};
}

// A SYSTEM hive whose control set 2 is the one Windows starts with.
HiveKey SystemHive(const std::vector<std::uint8_t>& pending) {
    const std::vector<std::uint8_t> two{2, 0, 0, 0};
    HiveKey session{"Session Manager", {}, {{"PendingFileRenameOperations", 7, pending}}};
    return {"",
            {{"Select", {}, {{"Current", 4, two}}},
             {"ControlSet002", {{"Control", {session}, {}}}, {}}},
            {}};
}

// The list in the hive, as its bytes; empty without the value.
std::string PendingList(const std::string& hiveFile) {
    std::unique_ptr<Hive> hive = Hive::Open(hiveFile);
    const hive_node_h session =
        hive->Find(hive->Root(), {"ControlSet002", "Control", "Session Manager"});
    const hive_value_h value = hive->Value(session, "PendingFileRenameOperations");
    return value ? hive->Data(value)->Bytes : std::string();
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(RestoreRestartDeletion, APutBackBeforeTheStartTakesTheFileOffTheList) {
    TempFolder folder;
    const std::string drive = folder.Path() + "/drive";
    std::string systemHive;
    {
        FixtureInstallation installation(drive, WindowsKind::Windows10);
        installation.File("Stuff/tsad.dll", "MZ tsad");
        installation.Commit();
        systemHive = drive + "/" + installation.ConfigFolder() + "/SYSTEM";
    }
    ASSERT_EQ(RunQuorvexOffline({"--clean", drive}).ExitCode, 1);
    std::string backup;
    for (const auto& entry :
         std::filesystem::directory_iterator(drive + "/ProgramData/Quorvex/Backup"))
        backup = entry.path().string();
    // As the running Windows leaves it: the file copied, still in its place.
    std::string manifest = FileBytes(backup + "/manifest.txt");
    const std::size_t moved = manifest.find("\tmoved\t");
    ASSERT_NE(moved, std::string::npos) << manifest;
    manifest.replace(moved, 7, "\tcopied\t");
    std::ofstream(backup + "/manifest.txt", std::ios::binary) << manifest;
    std::filesystem::copy_file(backup + "/items/1/tsad.dll", drive + "/Stuff/tsad.dll");
    const std::vector<std::uint8_t> other = Listed({"\\??\\C:\\Other\\keep.dll", ""});
    ASSERT_TRUE(WriteHive(systemHive, SystemHive(Listed({"\\??\\C:\\Other\\keep.dll", "",
                                                         "\\??\\C:\\Stuff\\tsad.dll", ""}))));

    const OfflineRun restored = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(restored.ExitCode, 0) << restored.Err;
    EXPECT_NE(restored.Out.find(": 0 of 1 item put back, 1 already in place, 0 skipped. 1 will "
                                "no longer be deleted at restart.\r\n"),
              std::string::npos)
        << restored.Out;
    EXPECT_NE(restored.Err.find("No longer deleted at restart C:\\Stuff\\tsad.dll\r\n"),
              std::string::npos)
        << restored.Err;
    EXPECT_EQ(PendingList(systemHive), AsText(other)) << "every other entry stays";
    EXPECT_EQ(FileBytes(drive + "/Stuff/tsad.dll"), "MZ tsad");

    const OfflineRun again = RunQuorvexOffline({"--restore", drive});
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(again.Err.find("deleted at restart"), std::string::npos) << "none left to take back";
    EXPECT_EQ(PendingList(systemHive), AsText(other));
}

} // namespace
} // namespace quorvex::offline::fixtures
