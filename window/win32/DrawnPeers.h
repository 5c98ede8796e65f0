#pragma once
// Controls that are pictures rather than text: progress bar, shade strip,
// etched line, panel and image.
#include "window/controls/Bevel.h"
#include "window/controls/Gauge.h"
#include "window/controls/Image.h"
#include "window/controls/Shade.h"
#include "window/win32/WindowPeer.h"

namespace ui::win32 {

class GaugePeer : public WindowPeer {
  public:
    GaugePeer(Gauge& gauge, NativeForm& form) : WindowPeer(gauge, form), gauge_(gauge) {}
    void Paint(HDC dc) override;

  protected:
    // The bar redraws itself at once on every change of position.
    void ContentChanged() override;

  private:
    Gauge& gauge_;
};

class ShadePeer : public WindowPeer {
  public:
    ShadePeer(Shade& shade, NativeForm& form) : WindowPeer(shade, form), shade_(shade) {}
    void Paint(HDC dc) override;

  private:
    Shade& shade_;
};

class BevelPeer : public WindowPeer {
  public:
    using WindowPeer::WindowPeer;
    void Paint(HDC dc) override;
};

class PanelPeer : public WindowPeer {
  public:
    using WindowPeer::WindowPeer;
    void Paint(HDC dc) override;
};

class ImagePeer : public WindowPeer {
  public:
    ImagePeer(Image& image, NativeForm& form) : WindowPeer(image, form), image_(image) {}
    void Paint(HDC dc) override;

  private:
    Image& image_;
};

} // namespace ui::win32
