#pragma once
#include "window/controls/Label.h"
#include "window/win32/WindowPeer.h"

namespace ui::win32 {

// Plain and shadowed labels, drawn on the page's face colour.
class LabelPeer : public WindowPeer {
  public:
    LabelPeer(Control& control, NativeForm& form, const ShadowLabel* shadow, bool tabStop,
              bool wordWrap)
        : WindowPeer(control, form), shadow_(shadow), tabStop_(tabStop), wordWrap_(wordWrap) {}
    void Paint(HDC dc) override;

  protected:
    DWORD Style() const override { return tabStop_ ? WS_TABSTOP : 0; }

  private:
    const ShadowLabel* shadow_;
    bool tabStop_;
    bool wordWrap_;
};

} // namespace ui::win32
