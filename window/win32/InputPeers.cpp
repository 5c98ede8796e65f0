#include "window/win32/InputPeers.h"

#include "platform/win32/WideText.h"

namespace ui::win32 {

void CheckBoxPeer::Command(WORD code) {
    if (code == BN_CLICKED)
        box_.SetChecked(SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void CheckBoxPeer::ContentChanged() {
    SendMessageW(Handle(), BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void EditPeer::Command(WORD code) {
    if (code != EN_CHANGE)
        return;
    Target().SetCaption(quorvex::win32::WideToUtf8(WindowText(Handle())));
}

} // namespace ui::win32
