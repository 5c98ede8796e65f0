/*
 * Reports what one put back did: a heading and the totals, then a row for each item with its
 * outcome and, where there is one, the reason. The constructor builds the layout once and Fill
 * replaces the whole content, so the form can be filled again after closing, which only hides it.
 * The rows stand in four groups, in the order in which Fill goes through the result's lists.
 */
#include "window/review/PutBackResultForm.h"

#include "engine/core/Text.h"
#include "window/review/Layout.h"

#include <algorithm>

namespace quorvex {

PutBackResultForm::PutBackResultForm() : ui::Form("PutBackResult") {
    using review::Place;
    SetCaption("Quorvex: put back");
    Border = ui::FormBorder::Single; // the main window's frame
    SetBounds(0, 0, 462, 250);
    Place(Sheet, 0, 0, 462, 250);
    review::Heading(ResultHeading, "Put back:", 440);
    Place(ResultTotals, 12, 26, 438, 26);
    ResultTotals.WordWrap = true; // the backup's folder makes the line long
    Place(ResultItemList, 12, 54, 438, 154);
    ResultItemList.CheckBoxes = false;
    ResultItemList.KindPictures = false;
    ResultItemList.Columns = {{"Item", 258}, {"What happened", 90}, {"Why", 86}};
    ResultItemList.SetCaption("What the put back did"); // its name for a screen reader
    review::CloseButton(ResultCloseButton);
    // Goes through Close, so the button ends in the same OnCloseQuery handler as the close box.
    ResultCloseButton.OnClick = [this] { Close(); };
    // Closed, it is hidden, for the next put back.
    OnCloseQuery = [this] {
        Hide();
        return false;
    };
    Sheet.MainControl = &ResultCloseButton;
    Sheet.EscapeControl = &ResultCloseButton;
}

void PutBackResultForm::Fill(const std::string& folder, const RestoreResult& result) {
    // Only the last part of the path is shown: a folder C:\Saved\A gives "Put back from A:".
    ResultHeading.SetCaption("Put back from " + ExtractFileName(folder) + ":");
    std::string totals = RestoredText(folder, result);
    // A note gets a line of its own above the totals; without one no blank line appears.
    if (!result.Note.empty())
        totals = result.Note + "\r\n" + totals;
    ResultTotals.SetCaption(totals);

    ResultItemList.BeginUpdate();
    ResultItemList.Clear();
    const auto addRow = [this](const std::string& item, std::string happened, std::string why) {
        ui::ListItem row;
        row.Caption = item;
        row.SubItems = {std::move(happened), std::move(why)};
        ResultItemList.AddItem(std::move(row));
    };
    // A file in use at the removal stays, put back or in place: why it
    // is worth telling.
    const auto restartWhy = [&result](const std::string& item) {
        // Looked up by exact text, so an item must be spelled the same in both lists. One that is
        // not found gets an empty "Why".
        const auto& kept = result.NoLongerDeletedAtRestart;
        return std::find(kept.begin(), kept.end(), item) == kept.end()
                   ? std::string()
                   : std::string("no longer deleted at restart");
    };
    for (const std::string& item : result.PutBack)
        addRow(item, "put back", restartWhy(item));
    for (const std::string& item : result.InPlace)
        addRow(item, "already in place", restartWhy(item));
    // These lines hold item and reason in one string, which SplitRestoreLine takes apart. The two
    // lists above hold bare items, which is why their reason is looked up instead.
    for (const std::string& line : result.Skipped) {
        const auto [item, reason] = SplitRestoreLine(line);
        addRow(item, "left as it is", reason);
    }
    for (const std::string& line : result.LeftWithin) {
        const auto [item, reason] = SplitRestoreLine(line);
        addRow(item, "not put back", reason);
    }
    ResultItemList.EndUpdate();
}

} // namespace quorvex
