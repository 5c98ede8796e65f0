#pragma once
#include "window/controls/Label.h"
#include "window/win32/WindowPeer.h"

namespace ui::win32 {

// Plain and shadowed labels, drawn on the page's face colour.
class LabelPeer : public WindowPeer {
  public:
    LabelPeer(Control& control, NativeForm& form, const ShadowLabel* shadow)
        : WindowPeer(control, form), shadow_(shadow) {}
    void Paint(HDC dc) override;

  private:
    const ShadowLabel* shadow_;
};

} // namespace ui::win32
