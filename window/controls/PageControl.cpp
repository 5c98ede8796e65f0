#include "window/controls/PageControl.h"

namespace ui {

TabSheet& PageControl::AddPage(std::string name) {
    auto page = std::make_unique<TabSheet>(this, std::move(name));
    const Bounds& b = GetBounds();
    page->SetBounds(0, 0, b.Width, b.Height);
    page->SetVisible(pages_.empty());
    if (pages_.empty())
        active_ = 0;
    pages_.push_back(std::move(page));
    return *pages_.back();
}

void PageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= PageCount())
        return;
    active_ = index;
    for (int i = 0; i < PageCount(); ++i)
        pages_[static_cast<std::size_t>(i)]->SetVisible(i == index);
    if (Control* main = Page(index).MainControl; main && main->Showing())
        main->SetFocus();
}

} // namespace ui
