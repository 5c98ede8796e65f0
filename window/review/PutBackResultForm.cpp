#include "window/review/PutBackResultForm.h"

#include "engine/core/Text.h"
#include "window/review/BackupsPage.h"
#include "window/review/Layout.h"

#include <algorithm>

namespace quorvex {

namespace {

// "C:\x\tsad.dll: exists" as its item and its reason.
std::pair<std::string, std::string> ItemAndReason(const std::string& skipped) {
    const std::size_t colon = skipped.rfind(": ");
    if (colon == std::string::npos)
        return {skipped, ""};
    return {skipped.substr(0, colon), skipped.substr(colon + 2)};
}

} // namespace

PutBackResultForm::PutBackResultForm() : ui::Form("PutBackResult") {
    using review::Place;
    SetCaption("Quorvex: put back");
    Border = ui::FormBorder::Single; // the main window's frame
    SetBounds(0, 0, 462, 250);
    Place(Sheet, 0, 0, 462, 250);
    Place(ResultHeading, 10, 6, 440, 16, "Put back:");
    ResultHeading.SetFont(review::BoldFont());
    Place(ResultTotals, 12, 26, 438, 26);
    Place(ResultItemList, 12, 54, 438, 154);
    ResultItemList.CheckBoxes = false;
    ResultItemList.KindPictures = false;
    ResultItemList.Columns = {{"Item", 258}, {"What happened", 90}, {"Why", 86}};
    ResultItemList.SetCaption("What the put back did"); // its name for a screen reader
    Place(ResultCloseButton, 349, 216, 105, 18, "Close ");
    ResultCloseButton.Image = ui::Glyph::Back;
    ResultCloseButton.OnClick = [this] { Close(); };
    // Closed, it is hidden, for the next put back.
    OnCloseQuery = [this] {
        Hide();
        return false;
    };
    Sheet.MainControl = &ResultCloseButton;
    Sheet.EscapeControl = &ResultCloseButton;
}

void PutBackResultForm::Fill(const std::string& folder, const RestoreResult& result,
                             const std::vector<BackupEntry>& entries) {
    ResultHeading.SetCaption("Put back from " + ExtractFileName(folder) + ":");
    std::string totals = RestoredText(folder, result);
    if (!result.Note.empty())
        totals = result.Note + "\r\n" + totals;
    ResultTotals.SetCaption(totals);

    std::vector<std::pair<std::string, std::string>> skipped;
    for (const std::string& line : result.Skipped)
        skipped.push_back(ItemAndReason(line));
    // The items the restore does not name went back when their number is the
    // number it put back; else which of them did is not known.
    std::vector<std::string> unnamed;
    for (const BackupEntry& entry : entries) {
        if (entry.Kind == "hive") // the registry files beside the items
            continue;
        const std::string item = OriginText(entry);
        if (std::none_of(skipped.begin(), skipped.end(),
                         [&](const auto& s) { return s.first == item; }))
            unnamed.push_back(item);
    }
    if (static_cast<int>(unnamed.size()) != result.Restored)
        unnamed.clear();
    ResultItemList.BeginUpdate();
    ResultItemList.Clear();
    const auto addRow = [this](const std::string& item, std::string happened, std::string why) {
        ui::ListItem row;
        row.Caption = item;
        row.SubItems = {std::move(happened), std::move(why)};
        ResultItemList.AddItem(std::move(row));
    };
    for (const std::string& item : unnamed)
        addRow(item, "put back", "");
    for (const auto& [item, reason] : skipped)
        addRow(item, "left as it is", reason);
    ResultItemList.EndUpdate();
}

} // namespace quorvex
