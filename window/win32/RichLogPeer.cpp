#include "window/win32/RichLogPeer.h"

#include "platform/win32/WideText.h"

#include <richedit.h>

namespace ui::win32 {

const wchar_t* RichLogPeer::WindowClass() const {
    static const wchar_t* name = [] {
        if (LoadLibraryW(L"Msftedit.dll"))
            return L"RICHEDIT50W";
        LoadLibraryW(L"Riched20.dll");
        return RICHEDIT_CLASSW;
    }();
    return name;
}

DWORD RichLogPeer::Style() const {
    return WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
           ES_AUTOHSCROLL | ES_NOHIDESEL;
}

void RichLogPeer::AfterCreate() {
    SendMessageW(Handle(), EM_EXLIMITTEXT, 0, static_cast<LPARAM>(RichLog::MaxLength));
    ContentChanged();
}

void RichLogPeer::ContentChanged() {
    HWND h = Handle();
    if (generation_ != log_.Generation()) {
        generation_ = log_.Generation();
        shown_ = 0;
        SetWindowTextW(h, L"");
    }
    const auto& lines = log_.Lines();
    for (; shown_ < lines.size(); ++shown_) {
        const LogLineText& line = lines[shown_];
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_SIZE | CFM_FACE;
        cf.crTextColor = line.Colour;
        cf.dwEffects = line.Bold ? CFE_BOLD : 0;
        cf.yHeight = line.Size * 20; // twips
        lstrcpynW(cf.szFaceName, quorvex::win32::Utf8ToWide(log_.GetFont().Name).c_str(),
                  LF_FACESIZE);
        SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        SendMessageW(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        std::wstring text = (shown_ == 0 ? L"" : L"\r") + quorvex::win32::Utf8ToWide(line.Text);
        SendMessageW(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageW(h, EM_SCROLLCARET, 0, 0);
}

} // namespace ui::win32
