#include "window/controls/TabOrder.h"

#include "window/controls/PageControl.h"

#include <algorithm>

namespace ui {

namespace {

// The showing children in reading order: by rows from the top, each row from
// the left. A child whose middle lies within the first of a row, a few
// pixels lower or not, reads as part of that row.
std::vector<Control*> InReadingOrder(const Control& parent) {
    std::vector<Control*> children;
    for (Control* child : parent.Children())
        if (child->Showing())
            children.push_back(child);
    const auto top = [](const Control* c) { return c->GetBounds().Top; };
    std::stable_sort(children.begin(), children.end(),
                     [&](const Control* a, const Control* b) { return top(a) < top(b); });
    for (auto row = children.begin(); row != children.end();) {
        const int rowBottom = top(*row) + (*row)->GetBounds().Height;
        auto end = std::find_if(row, children.end(), [&](const Control* c) {
            return top(c) + c->GetBounds().Height / 2 >= rowBottom;
        });
        std::stable_sort(row, end, [](const Control* a, const Control* b) {
            return a->GetBounds().Left < b->GetBounds().Left;
        });
        row = end;
    }
    return children;
}

void Collect(const Control& parent, std::vector<Control*>& found) {
    for (Control* child : InReadingOrder(parent)) {
        if (child->TakesFocus())
            found.push_back(child);
        Collect(*child, found);
    }
}

// The showing pages under root, outermost first.
void ShowingPages(Control& parent, std::vector<TabSheet*>& pages) {
    for (Control* child : parent.Children()) {
        if (!child->Showing())
            continue;
        if (auto* page = dynamic_cast<TabSheet*>(child))
            pages.push_back(page);
        ShowingPages(*child, pages);
    }
}

template <typename Pick> Control* FromShowingPages(Control& root, Pick pick) {
    std::vector<TabSheet*> pages;
    ShowingPages(root, pages);
    for (TabSheet* page : pages)
        if (Control* control = pick(*page); control && control->Showing())
            return control;
    return nullptr;
}

} // namespace

std::vector<Control*> TabOrder(Control& root) {
    std::vector<Control*> found;
    Collect(root, found);
    return found;
}

Control* EscapeControlOf(Control& root) {
    return FromShowingPages(root, [](TabSheet& page) { return page.EscapeControl; });
}

Control* MainControlOf(Control& root) {
    return FromShowingPages(root, [](TabSheet& page) { return page.MainControl; });
}

} // namespace ui
