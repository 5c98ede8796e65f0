#pragma once
#include "window/controls/RichLog.h"
#include "window/win32/WindowPeer.h"

namespace ui::win32 {

// The scan log: a read-only rich edit. New lines of the model are appended
// with their own colour, weight and size; the caret stays at the end.
class RichLogPeer : public WindowPeer {
  public:
    RichLogPeer(RichLog& log, NativeForm& form) : WindowPeer(log, form), log_(log) {}

  protected:
    const wchar_t* WindowClass() const override;
    DWORD Style() const override;
    void AfterCreate() override;
    void ContentChanged() override;

  private:
    RichLog& log_;
    unsigned generation_ = 0;
    std::size_t shown_ = 0; // lines of the model already in the window
};

} // namespace ui::win32
