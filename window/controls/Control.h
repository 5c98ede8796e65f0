#pragma once
// Portable controls: plain objects with the properties the forms use. When a
// form is shown on Windows each control gets a native peer, and every
// property change is forwarded to it at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui {

using Color = std::uint32_t; // 0x00BBGGRR
constexpr Color clBlack = 0x000000;
constexpr Color clRed = 0x0000FF;
constexpr Color clBlue = 0xFF0000;
constexpr Color clNavy = 0x800000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clBtnFace = 0xD8E9EC;

struct Bounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const Bounds&) const = default;
};

struct Font {
    std::string Name = "MS Sans Serif";
    int Size = 8; // points
    bool Bold = false;
    bool Underline = false;
    Color Colour = clBlack;
    bool operator==(const Font&) const = default;
};

enum class Change { Text, Visible, Bounds, Font, Content, Repaint, Focus };

// The keys that move between the controls and press them.
enum class Key { Tab, BackTab, Enter, Space, Escape };

class Form;

class ControlPeer {
  public:
    virtual ~ControlPeer() = default;
    virtual void Changed(Change what) = 0;
};

class Control {
  public:
    Control(Control* parent, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent visible.
    bool Showing() const;

    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(int left, int top, int width, int height);

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& font);
    void SetFontColor(Color colour);

    bool HandCursor = false;
    std::string Hint;
    std::function<void()> OnClick;
    void Click();

    // Whether Tab stops at the control while it is showing.
    virtual bool TakesFocus() const { return false; }
    // What the key does while the control has the focus; empty: nothing.
    virtual std::function<void()> KeyAction(Key) { return {}; }
    // Gives the control the keyboard focus of its form.
    void SetFocus();
    bool Focused() const;
    // The form the control lies on, nullptr while it lies on none.
    Form* OwnerForm();
    const Form* OwnerForm() const;

    // Paints the control now (a no-op without a peer).
    void Repaint();
    // Multiplies position, size and font size by percent / 100, with children.
    virtual void Scale(int percent);

    void AttachPeer(ControlPeer* peer) { peer_ = peer; }
    ControlPeer* Peer() const { return peer_; }

  protected:
    // KeyAction of the controls that Enter and Space press.
    std::function<void()> ClickedBy(Key key) {
        if (key == Key::Enter || key == Key::Space)
            return [this] { Click(); };
        return {};
    }
    void Notify(Change what);
    // Tells this control and all its descendants.
    void NotifyTree(Change what);

  private:
    std::string name_;
    Control* parent_;
    std::vector<Control*> children_;
    std::string caption_;
    bool visible_ = true;
    Bounds bounds_;
    Font font_;
    ControlPeer* peer_ = nullptr;
};

} // namespace ui
