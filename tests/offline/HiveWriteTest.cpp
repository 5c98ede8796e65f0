// Changes to a hive reach its file only through Save, which puts a complete
// new file in the original's place, or leaves the original as it was.
#include "platform/offline/Hive.h"

#include "offline/support/HiveFiller.h"
#include "offline/support/HiveImage.h"
#include "offline/support/OfflineRun.h"
#include "offline/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quorvex::offline {
namespace {

using fixtures::FileBytes;

namespace fs = std::filesystem;

struct Editing : ::testing::Test {
    fixtures::TempFolder folder;
    std::string path = folder.Path() + "/NTUSER.DAT";

    void SetUp() override {
        ASSERT_TRUE(fixtures::WriteEmptyHive(path));
        fixtures::HiveFiller filler(path);
        ASSERT_TRUE(filler.SetString("Software\\Aureate", "", "default"));
        ASSERT_TRUE(filler.SetString("Software\\Aureate", "Keep", "kept"));
        ASSERT_TRUE(filler.SetDword("Software\\Aureate", "Drop", 1));
        ASSERT_TRUE(
            filler.SetBinary("Software\\Aureate\\Advertising\\Demographics", "user id", {1, 2, 3}));
        ASSERT_NE(filler.Key("Software\\Aureate\\Other"), 0u);
        ASSERT_TRUE(filler.Commit());
    }
};

TEST_F(Editing, DeletionsReachTheFileOnlyWhenSaved) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    const std::string original = FileBytes(path);
    auto hive = Hive::Open(path, HiveAccess::ReadWrite);
    ASSERT_TRUE(hive);
    const hive_node_h aureate = hive->Find(hive->Root(), {"software", "AUREATE"});
    EXPECT_TRUE(hive->DeleteKey(hive->Find(aureate, {"Advertising"})));
    EXPECT_EQ(hive->Find(aureate, {"Advertising"}), 0u) << "gone from the hive in memory";
    EXPECT_TRUE(hive->DeleteValue(aureate, "drop"));
    EXPECT_EQ(hive->DeleteValue(aureate, "drop").Reason(), SurvivalReason::Other) << "already gone";
    EXPECT_EQ(hive->DeleteKey(hive->Root()).Reason(), SurvivalReason::AccessDenied);
    EXPECT_TRUE(hive->Changed());
    EXPECT_EQ(FileBytes(path), original);

    ASSERT_TRUE(hive->Save());
    EXPECT_FALSE(hive->Changed());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read)
        << "the new file keeps the old one's mode";
    hive.reset();
    auto saved = Hive::Open(path);
    ASSERT_TRUE(saved);
    const hive_node_h kept = saved->Find(saved->Root(), {"Software", "Aureate"});
    ASSERT_NE(kept, 0u);
    EXPECT_EQ(saved->ChildNames(kept), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(saved->Value(kept, "Drop"), 0u);
    EXPECT_EQ(saved->Text({"Software", "Aureate"}, "Keep"), "kept");
    EXPECT_EQ(saved->Text({"Software", "Aureate"}, ""), "default");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "nothing left beside the hive";
}

// A key with many sub-keys is looked up through an index of their names,
// which each change keeps true: a key added is found by any spelling of its
// name, beside the keys found before it; a key deleted is found no more.
TEST_F(Editing, KeysAddedAndDeletedAmongManyAreFoundAsTheyAreNow) {
    auto hive = Hive::Open(path, HiveAccess::ReadWrite);
    ASSERT_TRUE(hive);
    const hive_node_h aureate = hive->Find(hive->Root(), {"Software", "Aureate"});
    hive_node_h added = 0;
    for (int n = 0; n < 40; ++n)
        ASSERT_TRUE(hive->AddKey(aureate, "Class" + std::to_string(n), added));
    ASSERT_EQ(hive->Find(aureate, {"CLASS39"}), added);
    const hive_node_h other = hive->Find(aureate, {"other"});
    ASSERT_NE(other, 0u);

    ASSERT_TRUE(hive->AddKey(aureate, "Late", added));
    ASSERT_TRUE(hive->SetValue(added, "", 1, {'x', 0}));
    EXPECT_EQ(hive->Find(aureate, {"LATE"}), added);
    EXPECT_EQ(hive->Find(hive->Root(), {"software", "aureate", "late"}), added);
    EXPECT_EQ(hive->Find(aureate, {"Other"}), other);
    ASSERT_TRUE(hive->DeleteKey(hive->Find(aureate, {"class7"})));
    EXPECT_EQ(hive->Find(aureate, {"Class7"}), 0u);
    ASSERT_TRUE(hive->AddKey(aureate, "Class7", added));
    EXPECT_EQ(hive->Find(aureate, {"CLASS7"}), added);
    EXPECT_EQ(hive->Find(aureate, {"Late", "Nothing"}), 0u);
}

TEST_F(Editing, AHiveOpenedForReadingIsNotChanged) {
    auto hive = Hive::Open(path);
    ASSERT_TRUE(hive);
    const hive_node_h aureate = hive->Find(hive->Root(), {"Software", "Aureate"});
    hive_node_h added = 1;
    const struct {
        const char* Change;
        ChangeResult Result;
    } cases[] = {
        {"delete a key", hive->DeleteKey(aureate)},
        {"delete a value", hive->DeleteValue(aureate, "Keep")},
        {"add a key", hive->AddKey(aureate, "New", added)},
        {"set a value", hive->SetValue(aureate, "Keep", hive_t_REG_DWORD, {1, 0, 0, 0})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Result.Reason(), SurvivalReason::AccessDenied) << c.Change;
    EXPECT_EQ(added, 0u);
    EXPECT_FALSE(hive->Changed());
}

TEST_F(Editing, AFailedSaveChangesNoFileAndLeavesNothingBehind) {
    const std::string original = FileBytes(path);
    auto hive = Hive::Open(path, HiveAccess::ReadWrite);
    ASSERT_TRUE(hive);
    ASSERT_TRUE(hive->DeleteKey(hive->Find(hive->Root(), {"Software", "Aureate"})));
    // The hive's place is taken by a folder with something in it: the new
    // file cannot be renamed there.
    fs::rename(path, folder.Path() + "/moved");
    fs::create_directories(path + "/inside");
    EXPECT_EQ(hive->Save().Text(), "not removed: error 21 (Is a directory)");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NTUSER.DAT", "moved"}));
    EXPECT_EQ(FileBytes(folder.Path() + "/moved"), original);
}

TEST_F(Editing, DroppedChangesGoBackToTheLastSave) {
    auto hive = Hive::Open(path, HiveAccess::ReadWrite);
    ASSERT_TRUE(hive);
    const hive_node_h aureate = hive->Find(hive->Root(), {"Software", "Aureate"});
    ASSERT_TRUE(hive->DeleteValue(aureate, "Drop"));
    ASSERT_TRUE(hive->Save());
    ASSERT_TRUE(hive->DeleteValue(hive->Find(hive->Root(), {"Software", "Aureate"}), "Keep"));
    ASSERT_TRUE(hive->DropChanges());
    EXPECT_FALSE(hive->Changed());
    EXPECT_EQ(hive->Text({"Software", "Aureate"}, "Keep"), "kept") << "the change not saved";
    EXPECT_EQ(hive->Dword({"Software", "Aureate"}, "Drop"), std::nullopt) << "the saved one";
}

TEST_F(Editing, ChangesThatCannotBeDroppedSayWhy) {
    auto hive = Hive::Open(path, HiveAccess::ReadWrite);
    ASSERT_TRUE(hive);
    ASSERT_TRUE(hive->DeleteValue(hive->Find(hive->Root(), {"Software", "Aureate"}), "Keep"));
    fs::resize_file(path, 0); // the same file, no longer a hive
    const ChangeResult dropped = hive->DropChanges();
    EXPECT_FALSE(dropped);
    EXPECT_EQ(dropped.Code().From, SystemError::Kind::Errno) << dropped.Text();
    EXPECT_TRUE(hive->Changed()) << "the changes stay in memory";
}

// The new file is made and renamed in the folder the hive was found in,
// held open since: a folder on the way swapped for a link meanwhile leads
// the save nowhere else.
TEST(Saving, StaysInTheFolderTheHiveWasFoundIn) {
    fixtures::TempFolder folder;
    const std::string config = folder.Path() + "/config";
    const std::string elsewhere = folder.Path() + "/elsewhere";
    fs::create_directories(config);
    fs::create_directories(elsewhere);
    ASSERT_TRUE(fixtures::WriteEmptyHive(config + "/SOFTWARE"));
    fs::copy_file(config + "/SOFTWARE", elsewhere + "/SOFTWARE");
    const std::string untouched = FileBytes(elsewhere + "/SOFTWARE");
    auto hive = Hive::Open(config + "/SOFTWARE", HiveAccess::ReadWrite);
    ASSERT_TRUE(hive);
    hive_node_h added = 0;
    ASSERT_TRUE(hive->AddKey(hive->Root(), "Aureate", added));

    fs::rename(config, folder.Path() + "/moved");
    fs::create_directory_symlink(elsewhere, config);
    ASSERT_TRUE(hive->Save());
    EXPECT_TRUE(FileBytes(elsewhere + "/SOFTWARE") == untouched) << "written through the link";
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    hive.reset();
    auto saved = Hive::Open(folder.Path() + "/moved/SOFTWARE");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->Child(saved->Root(), "Aureate"), 0u);
}

} // namespace
} // namespace quorvex::offline
