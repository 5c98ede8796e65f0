#pragma once
// The native window of a portable form and the peers of all its controls.
#include "window/controls/Form.h"
#include "window/win32/WindowPeer.h"

#include <memory>
#include <vector>

#include "platform/win32/WinApi.h"

namespace ui::win32 {

class NativeForm : public ControlPeer {
  public:
    explicit NativeForm(Form& form, HWND owner = nullptr);
    ~NativeForm() override;
    NativeForm(const NativeForm&) = delete;
    NativeForm& operator=(const NativeForm&) = delete;

    HWND Handle() const { return hwnd_; }
    void Changed(Change what) override;
    // Paints whatever is pending in the window now.
    void PaintPending();

    // Runs the message loop until the window is destroyed.
    static int RunMessageLoop();
    // Tab, Shift+Tab, Enter, Space and Escape for the form the message is
    // for, as the portable form says; true when the key was taken.
    static bool TranslateKey(const MSG& msg);

  private:
    // Hands a message from the queue on: the form's keys first, then the window.
    static void Dispatch(const MSG& msg);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void CreatePeers(Control& parent);
    bool OnKey(WPARAM key);
    // Tells the portable form which control the system gave the focus to.
    void TakeFocusFromSystem();
    void FocusTarget();
    // Tool tips for the controls that have a hint.
    void AddToolTips();
    WindowPeer* PeerOf(HWND child) const;
    void ApplyBounds();
    // Tells the portable form where its window now is.
    void ReportFrame();
    // Runs an event handler; a close asked for inside it waits for its end.
    void RunHandler(const std::function<void()>& handler);
    // Closes as the close box does; the window goes once no handler runs.
    bool RequestClose();
    // Shows the window with its owner disabled until it is hidden again.
    void RunModal();

    Form& form_;
    HWND hwnd_ = nullptr;
    std::vector<std::unique_ptr<WindowPeer>> peers_;
    HWND toolTips_ = nullptr; // destroyed with the form's window, its owner
    int handlerDepth_ = 0;
    bool destroyPending_ = false;
};

} // namespace ui::win32
