#pragma once
#include "window/controls/Control.h"

#include <memory>

namespace ui {

// One page of a PageControl: a plain container.
class TabSheet : public Control {
  public:
    using Control::Control;
    // Takes the focus when the page is shown.
    Control* MainControl = nullptr;
    // Pressed by Escape while the page is in view.
    Control* EscapeControl = nullptr;
};

// Pages with hidden tabs: exactly one page is visible, the program alone
// switches between them.
class PageControl : public Control {
  public:
    using Control::Control;
    TabSheet& AddPage(std::string name);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet& Page(int index) { return *pages_.at(static_cast<std::size_t>(index)); }
    int ActivePageIndex() const { return active_; }
    // Shows the page and gives its main control the focus.
    void SetActivePageIndex(int index);

  private:
    std::vector<std::unique_ptr<TabSheet>> pages_;
    int active_ = -1;
};

} // namespace ui
