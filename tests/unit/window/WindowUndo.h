#pragma once
// The window over a fake system with one removal's backup to put back: a
// removal done as a user does it, the next run's backups page, and the
// rows of a list and the result window as text.
#include "unit/engine/removal/BackupFixture.h"
#include "window/main/MainForm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {

constexpr const char* Tsad = "C:\\Temp\\tsad.dll";
constexpr const char* CometFile = "C:\\Temp\\Comet\\cursor.ani";
constexpr const char* RunKey = "Software\\microsoft\\windows\\currentversion\\run";

struct WindowUndo : BackupFixture {
    std::unique_ptr<MainForm> form;

    WindowUndo() {
        sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
        sys.Files.AddFile(Tsad, AttrReadOnly | AttrHidden).Content = std::string("MZ\0tsad", 7);
        sys.Files.AddFile(CometFile).Content = "ANI";
        sys.RegistryData.SetString(RegRoot::LocalMachine, "Software\\Comet", "Path", "C:\\Comet");
        sys.RegistryData.SetString(RegRoot::LocalMachine, RunKey, "TimeSink Ad Client", "ts.exe");
        sys.RegistryData.SetString(RegRoot::LocalMachine, RunKey, "Keep", "keep.exe");
        form = std::make_unique<MainForm>(state, sys, sys);
        state.PlayAlarmSound = false;
    }

    // Scan, review, remove: what a user does in the window.
    void RemoveFromTheWindow() {
        form->ScanButton.Click();
        form->ScanContinueButton.Click();
        form->ResultList.ResultsContinueButton.Click();
        ASSERT_EQ(form->WizardPages.ActivePageIndex(), PageFinal);
        ASSERT_EQ(sys.Files.Find(Tsad), nullptr);
    }
    // The next run of the program, on the settings page's "Backups...".
    void OpenBackupsInANewRun() {
        form.reset();
        form = std::make_unique<MainForm>(state, sys, sys);
        form->ConfigurationButton.Click();
        form->BackupsButton.Click();
        ASSERT_EQ(form->WizardPages.ActivePageIndex(), PageBackups);
    }
    // The result window, shown: its totals, then its rows.
    Lines Result() {
        EXPECT_TRUE(form->PutBackResult.Visible());
        Lines result{form->PutBackResult.ResultTotals.Caption()};
        for (const std::string& row : Rows(form->PutBackResult.ResultItemList))
            result.push_back(row);
        return result;
    }
    // What the files below a folder hold, counted on the fake drive itself.
    std::uint64_t BytesUnder(const std::string& folder) {
        std::uint64_t bytes = 0;
        std::function<void(const fakes::FakeNode&)> add = [&](const fakes::FakeNode& node) {
            bytes += node.IsDirectory() ? 0 : node.Content.size();
            for (const auto& child : node.Children)
                add(*child);
        };
        add(*sys.Files.Find(folder));
        return bytes;
    }
    std::vector<std::string> Rows(const ui::ListView& list) {
        std::vector<std::string> rows;
        for (const ui::ListItem& row : list.Items()) {
            std::string text = row.Caption;
            for (const std::string& sub : row.SubItems)
                text += " | " + sub;
            rows.push_back(text);
        }
        return rows;
    }
};

} // namespace quorvex
