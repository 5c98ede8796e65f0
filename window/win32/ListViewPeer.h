#pragma once
#include "window/controls/ListView.h"
#include "window/win32/KindPictures.h"
#include "window/win32/WindowPeer.h"

#include <unordered_map>

namespace ui::win32 {

// A report-view SysListView32 with check boxes and the kind pictures. Each
// window row carries the Id of its portable row, so the window can follow a
// sort of the model without being refilled.
class ListViewPeer : public WindowPeer {
  public:
    ListViewPeer(ListView& list, NativeForm& form) : WindowPeer(list, form), list_(list) {}
    ~ListViewPeer() override;
    bool Notify(const NMHDR& header, LRESULT& result) override;

  protected:
    const wchar_t* WindowClass() const override { return WC_LISTVIEWW; }
    DWORD Style() const override;
    void AfterCreate() override;
    void ContentChanged() override;

  private:
    static LRESULT CALLBACK HeaderWatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                        DWORD_PTR self);
    static int CALLBACK ByModelOrder(LPARAM a, LPARAM b, LPARAM self);
    void AddColumns();
    void KeepWidthInLimits(int column);
    void Refill();
    void FitColumnsToText();
    void FollowModelOrder();
    void MatchCheckMarks();
    void MatchSelection();
    void ShowCheckMark(int index, bool checked);

    ListView& list_;
    ImageList images_;
    std::unordered_map<LPARAM, int> rank_; // row Id -> model position, while sorting
    unsigned shownRows_ = 0;
    unsigned shownOrder_ = 0;
    // Check marks set by the program raise LVN_ITEMCHANGED like the user's.
    bool applying_ = false;
};

} // namespace ui::win32
