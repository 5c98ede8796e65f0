// Undo from the window: a removal from the window, regretted, put back from
// the final page's link or from the backups page, through the very restore
// of the command line.
#include "engine/core/SecurityDescriptor.h"
#include "engine/removal/BackupState.h"
#include "unit/window/WindowUndo.h"

namespace quorvex {
namespace {

// Drives the main form over a fake system and checks what undoing a removal does to the drive, the
// registry and the pages. A test first removes findings through the window, which saves a backup,
// then uses the link of the final page or reopens the program on the backups page. Snapshots from
// DriveC and RegistryTree taken before the removal prove that a put back restored things; taken
// after it, they prove that a refusal or a no changed nothing. The fake system answers questions
// by YesAnswer and gathers the texts shown in Questions, Informations and ErrorMessages.
TEST_F(WindowUndo, TheFinalPagesLinkPutsBackWhatTheRemovalTookAfterAsking) {
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    RemoveFromTheWindow();
    ASSERT_TRUE(form->RestoreLink.Visible());

    form->RestoreLink.Click();

    ASSERT_EQ(sys.Questions.size(), 1u);
    EXPECT_EQ(sys.Questions[0], "Put back the 4 items of the backup made 2026-12-13 19.30.05?\r\n"
                                "Each goes back to where it came from. What is there again is "
                                "left as it is and named.");
    EXPECT_EQ(DriveC(), files) << "files back byte for byte, with their attributes";
    EXPECT_EQ(RegistryTree(), keys);
    // The first line of the result is the summary, followed by one line for each item with what
    // became of it and, after the last bar, a reason where there is one.
    EXPECT_EQ(Result(), (Lines{std::string("Restored from ") + FirstBackup +
                                   ": 4 of 4 items put back, 0 already in place, 0 skipped.",
                               "C:\\Temp\\tsad.dll | put back | ", "C:\\Temp\\Comet | put back | ",
                               "HKEY_LOCAL_MACHINE\\Software\\Comet | put back | ",
                               "HKEY_LOCAL_MACHINE\\" + std::string(RunKey) +
                                   ", value \"TimeSink Ad Client\" | put back | "}));
    EXPECT_TRUE(sys.Informations.empty()) << "no message box";
    EXPECT_FALSE(form->RestoreLink.Visible()) << "used once";
    EXPECT_TRUE(sys.ErrorMessages.empty());
}

TEST_F(WindowUndo, SayingNoChangesNothingAndKeepsTheLink) {
    RemoveFromTheWindow();
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    sys.YesAnswer = false;

    form->RestoreLink.Click();

    EXPECT_EQ(sys.Questions.size(), 1u);
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
    EXPECT_FALSE(form->PutBackResult.Visible());
    EXPECT_TRUE(form->RestoreLink.Visible());
}

TEST_F(WindowUndo, ARemovalThatSavedNothingShowsNoLink) {
    form->ScanButton.Click();
    form->ScanContinueButton.Click();
    // With each finding unchecked, the removal has nothing to take and so makes no backup to
    // offer.
    for (int row = 0; row < form->ResultList.FindingList.Count(); ++row)
        form->ResultList.FindingList.SetChecked(row, false);
    form->ResultList.ResultsContinueButton.Click();
    EXPECT_FALSE(form->BackupNote.Visible());
    EXPECT_FALSE(form->RestoreLink.Visible());
}

TEST_F(WindowUndo, TheBackupsPageListsNewestFirstShowsItemsAndPutsBackTheSelectedOne) {
    const Lines keys = RegistryTree();
    RemoveFromTheWindow();
    // A second removal, a minute later, of what came back meanwhile.
    sys.Now.Minute = 31;
    // New content under the old path: it gives the second backup its single item, and later tells
    // which of the two backups the file on the drive came from.
    sys.Files.AddFile(Tsad).Content = "MZ new";
    state.ResetFindings();
    // The old form is destroyed before the new one is built. The assignment alone would build the
    // new one first, and two forms would share state and sys for a moment.
    form.reset();
    form = std::make_unique<MainForm>(state, sys, sys);
    state.PlayAlarmSound = false;
    RemoveFromTheWindow();
    OpenBackupsInANewRun();

    const std::string root = "C:\\ProgramData\\Quorvex\\Backup\\";
    // Measured after both removals and before anything is put back, so the sizes are those the
    // list is showing. The folder names come from the clock, 19.30.05 for the first removal and
    // 19.31.05 once Minute is 31.
    const std::uint64_t newer = BytesUnder(root + "2026-12-13 19.31.05");
    const std::uint64_t older = BytesUnder(root + "2026-12-13 19.30.05");
    EXPECT_EQ(Rows(form->Backups.BackupList),
              (Lines{"2026-12-13 19.31.05 | 1 | " + SizeText(newer) + " | not put back",
                     "2026-12-13 19.30.05 | 4 | " + SizeText(older) + " | not put back"}));
    EXPECT_EQ(form->Backups.BackupsTotal.Caption(),
              "2 backups, " + SizeText(newer + older) + " in all.");
    EXPECT_EQ(form->Backups.BackupsHint.Caption(), "Double-click a backup to see what it holds.");

    // Row 1 is the older backup, as the newest is on top. Choosing it shows that the page acts on
    // the selected row and not on the first.
    form->Backups.BackupList.SetItemIndex(1);
    form->Backups.BackupList.DblClick();
    EXPECT_EQ(form->WizardPages.ActivePageIndex(), PageBackupItems);
    EXPECT_EQ(form->BackupItems.BackupItemsHeading.Caption(), "Backup of 2026-12-13 19.30.05:");
    EXPECT_EQ(Rows(form->BackupItems.BackupItemList),
              (Lines{"folder | CometCursor | C:\\Temp\\Comet | moved",
                     "file | TimeSink | C:\\Temp\\tsad.dll | moved",
                     "key | CometCursor | HKEY_LOCAL_MACHINE\\Software\\Comet | exported",
                     "value | TimeSink | HKEY_LOCAL_MACHINE\\" + std::string(RunKey) +
                         ", value \"TimeSink Ad Client\" | exported"}))
        << "each item names the family of the finding it was";
    form->BackupItems.BackupItemsCloseButton.Click();
    EXPECT_EQ(form->WizardPages.ActivePageIndex(), PageBackups);

    // The older one, chosen: its file goes back, the newer one's stays saved.
    form->Backups.PutBackButton.Click();
    // 59 characters reach to the end of the date: 40 for the words before it and 19 for the date
    // itself.
    EXPECT_EQ(sys.Questions.back().substr(0, 59),
              "Put back the 4 items of the backup made 2026-12-13 19.30.05");
    EXPECT_EQ(Result()[0],
              "Restored from " + root +
                  "2026-12-13 19.30.05: 4 of 4 items put back, 0 already in place, 0 skipped.");
    // The length is given because the content has a zero byte after MZ; without it the string
    // would end after two characters.
    EXPECT_EQ(sys.Files.Find(Tsad)->Content, std::string("MZ\0tsad", 7));
    EXPECT_EQ(sys.Files.Find(root + "2026-12-13 19.31.05\\items\\1\\tsad.dll")->Content, "MZ new");
    EXPECT_EQ(sys.Files.Find(CometFile)->Content, "ANI");
    EXPECT_EQ(RegistryTree(), keys);
    EXPECT_EQ(form->Backups.Selected()->Name, "2026-12-13 19.30.05") << "the list kept its row";

    form->Backups.OpenFolderButton.Click();
    EXPECT_EQ(sys.ShellOpened, (Lines{root + "2026-12-13 19.30.05"}));
    form->Backups.BackupsCloseButton.Click();
    EXPECT_EQ(form->WizardPages.ActivePageIndex(), PageSettings);
}

// A key with values and a key below, a folder with two files, a file and a
// value: four items wherever they are counted, whatever each holds.
TEST_F(WindowUndo, TheListTheQuestionTheResultAndTheCommandLineCountTheSameItems) {
    // These additions make the folder and the key hold more without adding an item: two files
    // still count as one folder, and the values and the subkey as one key.
    sys.Files.AddFile("C:\\Temp\\Comet\\more.ani").Content = "ANI 2";
    sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Comet", "Other", "x");
    sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Comet\\Sub", "Deep", "y");
    RemoveFromTheWindow();

    EXPECT_EQ(Run({"--list-backups"}), ExitNothingFound);
    EXPECT_EQ(out.substr(0, out.find("\r\n")),
              "2026-12-13 19.30.05  4 items  " + std::string(FirstBackup));
    OpenBackupsInANewRun();
    EXPECT_EQ(Rows(form->Backups.BackupList)[0].substr(0, 25), "2026-12-13 19.30.05 | 4 |");
    form->Backups.BackupList.DblClick();
    EXPECT_EQ(form->BackupItems.BackupFolderText.Caption(),
              "4 items in " + std::string(FirstBackup));
    form->BackupItems.BackupItemsCloseButton.Click();
    form->Backups.PutBackButton.Click();
    EXPECT_EQ(sys.Questions.back().substr(0, 59),
              "Put back the 4 items of the backup made 2026-12-13 19.30.05");
    EXPECT_EQ(Result()[0], std::string("Restored from ") + FirstBackup +
                               ": 4 of 4 items put back, 0 already in place, 0 skipped.");

    // The window has put the four items back already, so the command line finds them in place, and
    // that is no failure: the exit code is ExitNothingFound and the items are named on err.
    EXPECT_EQ(Run({"--restore"}), ExitNothingFound);
    EXPECT_EQ(out, std::string("Restored from ") + FirstBackup +
                       ": 0 of 4 items put back, 4 already in place, 0 skipped.\r\n");
    EXPECT_EQ(err, "Already in place C:\\Temp\\tsad.dll\r\nAlready in place C:\\Temp\\Comet\r\n"
                   "Already in place HKEY_LOCAL_MACHINE\\Software\\Comet\r\n"
                   "Already in place HKEY_LOCAL_MACHINE\\" +
                       std::string(RunKey) + ", value \"TimeSink Ad Client\"\r\n");
}

TEST_F(WindowUndo, WhatIsThereAgainIsSkippedAndNamed) {
    RemoveFromTheWindow();
    // Different content at the old path. A file that was put back unchanged counts as already in
    // place, as in the test before; this one is skipped and must keep its content.
    sys.Files.AddFile(Tsad).Content = "new";
    OpenBackupsInANewRun();
    form->Show();
    form->Backups.PutBackButton.Click();
    const Lines result = Result();
    ASSERT_EQ(result.size(), 5u);
    EXPECT_EQ(result[0], std::string("Restored from ") + FirstBackup +
                             ": 3 of 4 items put back, 0 already in place, 1 skipped.");
    EXPECT_EQ(result[4], "C:\\Temp\\tsad.dll | left as it is | exists");
    EXPECT_EQ(sys.Files.Find(Tsad)->Content, "new");
    form->PutBackResult.ResultCloseButton.Click();
    EXPECT_FALSE(form->PutBackResult.Visible());
    EXPECT_TRUE(form->Visible()) << "closing the result leaves the main window as it is";
}

// A backup another user could change is refused with the command line's
// explanation, in an error box; nothing changes.
TEST_F(WindowUndo, ABackupOpenToEveryoneIsRefusedWithTheExplanation) {
    RemoveFromTheWindow();
    SecurityDescriptor open = PrivateFolderDescriptor();
    open.Dacl.push_back({AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)});
    // Opened up only after the removal, because the removal makes the folder itself, and the
    // refusal must come from the state found at the put back.
    sys.Files.Find(FirstBackup)->Descriptor = FormatSecurityDescriptor(open);
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    OpenBackupsInANewRun();

    form->Backups.PutBackButton.Click();

    ASSERT_EQ(sys.ErrorMessages.size(), 1u);
    // The same refusal is asked from the engine directly and must match the box word for word.
    // This second attempt also runs before the snapshots are compared, so it too must leave
    // everything as it was.
    EXPECT_EQ(sys.ErrorMessages[0], RestoreBackup(sys, sys, sys, FirstBackup).Refusal);
    EXPECT_EQ(sys.ErrorMessages[0].substr(0, sys.ErrorMessages[0].find("\r\n")),
              std::string("The backup ") + FirstBackup +
                  " is not restored: the folder lets Everyone (S-1-1-0) change it. Nothing was "
                  "changed.");
    EXPECT_TRUE(sys.Informations.empty());
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

TEST_F(WindowUndo, WithoutABackupThePageSaysSo) {
    OpenBackupsInANewRun();
    EXPECT_EQ(form->Backups.BackupList.Count(), 0);
    EXPECT_EQ(form->Backups.BackupsHint.Caption(), "There is no backup yet.");
    EXPECT_FALSE(form->Backups.PutBackButton.Visible());
    form->Backups.PutBackButton.Click();
    EXPECT_TRUE(sys.Questions.empty());
}

// Keys alone: Enter on the row opens it, Tab leaves the items list for its
// "Put back..." and "Close ", Escape comes back, and after the put back's
// boxes the focus is where it was, so Enter asks again; "Delete..." comes
// before "Close ".
TEST_F(WindowUndo, TheKeysAloneOpenABackupLeaveItsItemsAndPutItBack) {
    RemoveFromTheWindow();
    OpenBackupsInANewRun();
    form->Show();
    form->WizardPages.SetActivePageIndex(PageBackups);
    const auto press = [&](ui::Key key) {
        // A key can have no action in the present state; ActionOfKey then gives an empty one,
        // which must not be called.
        if (auto action = form->ActionOfKey(key))
            action();
    };
    ASSERT_TRUE(form->Backups.BackupList.Focused());
    press(ui::Key::Enter);
    ASSERT_EQ(form->WizardPages.ActivePageIndex(), PageBackupItems);
    EXPECT_TRUE(form->BackupItems.BackupItemList.Focused());
    press(ui::Key::Tab);
    EXPECT_TRUE(form->BackupItems.PutBackItemsButton.Focused()) << "Tab left the list";
    press(ui::Key::Tab);
    EXPECT_TRUE(form->BackupItems.BackupItemsCloseButton.Focused());
    press(ui::Key::Escape);
    ASSERT_EQ(form->WizardPages.ActivePageIndex(), PageBackups);
    press(ui::Key::Tab);
    press(ui::Key::Tab);
    ASSERT_TRUE(form->Backups.PutBackButton.Focused());
    // Answering no keeps the backup and the page as they are, so each button pressed below starts
    // from the same state and the number of questions grows by one.
    sys.YesAnswer = false;
    press(ui::Key::Enter);
    EXPECT_EQ(sys.Questions.size(), 1u);
    EXPECT_EQ(form->FocusTarget(), &form->Backups.PutBackButton) << "given back after the box";
    press(ui::Key::Space);
    EXPECT_EQ(sys.Questions.size(), 2u);
    press(ui::Key::Tab);
    press(ui::Key::Tab);
    ASSERT_TRUE(form->Backups.DeleteBackupButton.Focused()) << "after \"Open folder\"";
    press(ui::Key::Enter);
    ASSERT_EQ(sys.Questions.size(), 3u);
    EXPECT_TRUE(sys.Questions[2].starts_with("Delete the backup made 2026-12-13 19.30.05 ("));
    press(ui::Key::Tab);
    EXPECT_TRUE(form->Backups.BackupsCloseButton.Focused());
}

// Alt+F4 while the put back runs reaches the progress window: the result is
// shown all the same, and the main window closes after it.
TEST_F(WindowUndo, ACloseAskedForDuringThePutBackWaitsForTheResult) {
    RemoveFromTheWindow();
    form->Show();
    bool resultShownFirst = false;
    // Plays a user closing the window during the work. The callback runs when the program handles
    // its messages; asking only while the progress is visible, it expects Close to be refused, and
    // notes that the result is not yet shown and the main form still is.
    sys.OnProcessMessages = [&] {
        if (form->RemovalProgress.Visible() && !form->RemovalProgress.Close())
            resultShownFirst = !form->PutBackResult.Visible() && form->Visible();
    };
    form->RestoreLink.Click();
    // Stays false if the callback never met the progress window, or if Close was accepted, so the
    // test cannot pass without the refused close.
    EXPECT_TRUE(resultShownFirst) << "the close was asked for while the progress showed";
    EXPECT_TRUE(form->PutBackResult.Visible());
    EXPECT_EQ(Result()[0], std::string("Restored from ") + FirstBackup +
                               ": 4 of 4 items put back, 0 already in place, 0 skipped.");
    EXPECT_FALSE(form->Visible()) << "the close, taken after the result";
}

// Each backup's row says its size, as what its folder holds on the drive,
// and its state: never put back, put back (when), or put back but only
// partly in place now, as found on the drive and in the registry.
TEST_F(WindowUndo, EachBackupShowsItsSizeAndWhetherItWasPutBack) {
    RemoveFromTheWindow();
    const std::string made = "2026-12-13 19.30.05";
    // The steps run in this order on one fake drive and each builds on what the one before left;
    // reordering them changes the states expected.
    struct Step {
        const char* What;
        std::function<void()> Do;
        std::string State;
    } steps[] = {
        {"just made", [] {}, "not put back"},
        {"a record others could write is none",
         [&] {
             SecurityDescriptor open = PrivateFolderDescriptor();
             open.Dacl.push_back({AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)});
             // A record of a put back that never took place, with a believable time in it. Its
             // descriptor lets Everyone write, so its time must not show up in the list.
             fakes::FakeNode& record = sys.Files.AddFile(std::string(FirstBackup) + "\\" +
                                                         std::string(PutBackRecordName));
             record.Content = "2026-12-13 19.40.00";
             record.Descriptor = FormatSecurityDescriptor(open);
         },
         "not put back"},
        {"put back",
         [&] {
             // The forged record goes first, so that the state shown next can come only from the
             // put back itself.
             ASSERT_TRUE(sys.Files.DeleteFile(std::string(FirstBackup) + "\\" +
                                              std::string(PutBackRecordName)));
             sys.Now.Minute = 45;
             form->Backups.PutBackButton.Click();
             form->PutBackResult.ResultCloseButton.Click();
         },
         "put back on 2026-12-13 19.45.05"},
        {"a folder and a value taken again",
         [&] {
             // Two of the four items are taken away again, the folder and the Run value; tsad.dll
             // and the Comet key stay, hence 2 of 4. The backup was put back before, yet what is
             // really in place decides the state.
             ASSERT_TRUE(sys.Files.DeleteTree("C:\\Temp\\Comet"));
             auto registry = sys.CreateRegistry(RegAccess::ReadWrite);
             registry->SetRoot(RegRoot::LocalMachine);
             ASSERT_TRUE(registry->OpenKey(RunKey, false));
             ASSERT_TRUE(registry->DeleteValue("TimeSink Ad Client"));
             registry->CloseKey();
         },
         "partly: 2 of 4 in place"},
    };
    OpenBackupsInANewRun();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        // Opened anew after the step, so the rows come from the drive and the registry as they are
        // now, not from the list filled earlier.
        OpenBackupsInANewRun();
        // Measured in every round, since a step can add or remove a record file in the backup
        // folder and so change its size.
        const std::uint64_t bytes = BytesUnder(FirstBackup);
        EXPECT_GT(bytes, 0u);
        EXPECT_EQ(Rows(form->Backups.BackupList),
                  Lines{made + " | 4 | " + SizeText(bytes) + " | " + step.State});
        EXPECT_EQ(form->Backups.BackupsTotal.Caption(),
                  "1 backup, " + SizeText(bytes) + " in all.");
    }
}

// A backup whose manifest is gone stays listed with the reason, and its put
// back is refused with it, naming what to do; nothing changes.
TEST_F(WindowUndo, ABackupWithoutItsManifestIsListedWithItsReasonAndNotPutBack) {
    RemoveFromTheWindow();
    ASSERT_TRUE(sys.Files.DeleteFile(std::string(FirstBackup) + "\\manifest.txt"));
    const Lines files = DriveC();
    const Lines keys = RegistryTree();
    OpenBackupsInANewRun();

    // Without a manifest the items cannot be counted, so a dash stands for their number, while the
    // size still comes from the files in the folder.
    EXPECT_EQ(Rows(form->Backups.BackupList),
              Lines{"2026-12-13 19.30.05 | - | " + SizeText(BytesUnder(FirstBackup)) +
                    " | cannot be read: its manifest.txt is missing"});
    EXPECT_NE(form->Backups.BackupsHint.Caption().find("put it back by hand, or delete it"),
              std::string::npos);
    form->Backups.PutBackButton.Click();

    EXPECT_TRUE(sys.Questions.empty()) << "nothing to ask about";
    EXPECT_EQ(sys.ErrorMessages,
              Lines{UnreadableBackupText(FirstBackup, "its manifest.txt is missing")});
    EXPECT_EQ(sys.ErrorMessages[0].substr(0, sys.ErrorMessages[0].find("\r\n")),
              std::string("The backup ") + FirstBackup +
                  " cannot be read: its manifest.txt is missing. Nothing was changed.");
    EXPECT_FALSE(form->PutBackResult.Visible());
    EXPECT_EQ(DriveC(), files);
    EXPECT_EQ(RegistryTree(), keys);
}

// Deleting from the page asks, naming the backup's date and size and that
// it can no longer be put back; done by the command line's deletion, the
// list follows.
TEST_F(WindowUndo, ABackupIsDeletedFromThePageAfterAskingAndTheListFollows) {
    RemoveFromTheWindow();
    OpenBackupsInANewRun();
    // Built while the folder exists, because its size is part of the text and cannot be measured
    // after the deletion.
    const std::string question = "Delete the backup made 2026-12-13 19.30.05 (" +
                                 SizeText(BytesUnder(FirstBackup)) +
                                 ")?\r\nA deleted backup can no longer be put back.";
    sys.YesAnswer = false;
    form->Backups.DeleteBackupButton.Click();
    EXPECT_EQ(sys.Questions, Lines{question});
    EXPECT_NE(sys.Files.Find(FirstBackup), nullptr) << "no: nothing deleted";

    sys.YesAnswer = true;
    form->Backups.DeleteBackupButton.Click();
    // sys.Questions is not cleared between the clicks, so the question answered with no and the
    // one answered with yes are both there.
    EXPECT_EQ(sys.Questions, (Lines{question, question}));
    EXPECT_EQ(sys.Files.Find(FirstBackup), nullptr);
    EXPECT_TRUE(sys.ErrorMessages.empty());
    EXPECT_EQ(form->Backups.BackupList.Count(), 0);
    EXPECT_EQ(form->Backups.BackupsHint.Caption(), "There is no backup yet.");
    EXPECT_FALSE(form->Backups.DeleteBackupButton.Visible());
}

// A backup another user could change is not deleted: it may hold what no
// removal saved. The error box says why; it stays listed.
TEST_F(WindowUndo, ABackupOpenToEveryoneIsNotDeletedFromThePage) {
    RemoveFromTheWindow();
    SecurityDescriptor open = PrivateFolderDescriptor();
    open.Dacl.push_back({AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)});
    sys.Files.Find(FirstBackup)->Descriptor = FormatSecurityDescriptor(open);
    // A snapshot of the backup folder itself, since a deletion that stopped halfway could leave
    // the folder but not its content.
    const Lines backup = FileTree(FirstBackup);
    OpenBackupsInANewRun();

    form->Backups.DeleteBackupButton.Click();

    ASSERT_EQ(sys.ErrorMessages.size(), 1u);
    EXPECT_EQ(sys.ErrorMessages[0], std::string("The backup ") + FirstBackup +
                                        " is not deleted: it lets Everyone (S-1-1-0) change it, "
                                        "so it may hold what no removal saved. Nothing was "
                                        "deleted.");
    EXPECT_EQ(FileTree(FirstBackup), backup);
    EXPECT_EQ(form->Backups.BackupList.Count(), 1);
}

} // namespace
} // namespace quorvex
