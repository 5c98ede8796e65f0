#include "window/win32/DrawnPeers.h"

#include "window/win32/Glyphs.h"

namespace ui::win32 {

void GaugePeer::Paint(HDC dc) {
    RECT r = ClientRect();
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (gauge_.Max() > 0 && gauge_.Position() > 0) {
        RECT filled = r;
        filled.right = r.left + MulDiv(r.right - r.left, gauge_.Position(), gauge_.Max());
        FillGradient(dc, filled, gauge_.StartColor, gauge_.EndColor, false);
    }
}

void GaugePeer::ContentChanged() {
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
}

void ShadePeer::Paint(HDC dc) {
    RECT r = ClientRect();
    FillGradient(dc, r, shade_.BeginColor, shade_.EndColor, shade_.Vertical);
}

void BevelPeer::Paint(HDC dc) {
    RECT r = ClientRect();
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_ETCHED, r.bottom - r.top <= 2 ? BF_TOP : BF_RECT);
}

void PanelPeer::Paint(HDC dc) {
    RECT r = ClientRect();
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
}

void ImagePeer::Paint(HDC dc) {
    DrawPicture(dc, ClientRect(), image_.Source, Background());
}

} // namespace ui::win32
