#pragma once
#include "window/controls/Label.h"
#include "window/win32/WindowPeer.h"

namespace ui::win32 {

// Plain and shadowed labels, drawn on the page's face colour.
class LabelPeer : public WindowPeer {
  public:
    LabelPeer(Label& label, NativeForm& form) : WindowPeer(label, form), label_(&label) {}
    LabelPeer(ShadowLabel& label, NativeForm& form) : WindowPeer(label, form), shadow_(&label) {}
    void Paint(HDC dc) override;

  private:
    const Label* label_ = nullptr;
    const ShadowLabel* shadow_ = nullptr;
};

} // namespace ui::win32
