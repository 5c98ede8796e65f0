// Drives the running Quorvex main window from outside, as a user would: it
// finds controls by their window text and presses them. One command per run:
//
//   WindowDriver wait TEXT [SECONDS]  until a visible control shows TEXT
//   WindowDriver click TEXT           press the visible button TEXT, or
//                                     click the link TEXT
//   WindowDriver rows                 print the result list: check mark, columns
//   WindowDriver uncheck TEXT         clear the check mark of the one row
//                                     whose columns contain TEXT
//   WindowDriver log FILE             write the scan log's text to FILE
//   WindowDriver error FILE           wait for the error message box, write
//                                     its text to FILE and press OK
//   WindowDriver save PATH            "Save report" into PATH through the
//                                     save dialog
//   WindowDriver answer CAPTION yes|ok FILE
//                                     wait for the message box CAPTION,
//                                     write its text to FILE and press the
//                                     button
//   WindowDriver result FILE          wait for the put back's result window,
//                                     write its totals and its rows (the
//                                     columns apart by " | ") to FILE and
//                                     close it with Escape
//
// Exit code 0 when done, 1 with a message on standard error otherwise.
#include "WindowTestSupport.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using quorvex::testing::DialogOf;
using quorvex::testing::MessageBoxText;
using quorvex::testing::TextOf;

const wchar_t* const MainWindowTitle = L"Tarnwick Quorvex v3.3";
constexpr DWORD DefaultWaitSeconds = 60;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

std::wstring Widen(const std::string& text) {
    std::wstring wide;
    for (char c : text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 256 ? static_cast<char>(c) : '?';
    return narrow;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

template <typename Condition> bool WaitFor(Condition done, DWORD seconds) {
    for (const ULONGLONG end = GetTickCount64() + seconds * 1000ull;; Sleep(100)) {
        if (done())
            return true;
        if (GetTickCount64() > end)
            return false;
    }
}

bool Fail(const std::string& message) {
    std::fprintf(stderr, "WindowDriver: %s\n", message.c_str());
    return false;
}

HWND MainWindow() {
    HWND window = nullptr;
    WaitFor([&] { return (window = FindWindowW(nullptr, MainWindowTitle)) != nullptr; },
            DefaultWaitSeconds);
    return window;
}

// A named callback: the 32-bit build needs its stdcall convention.
BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The visible controls of the main window that show the text, or are of the class.
std::vector<HWND> VisibleControls(const std::wstring* text, const std::wstring* className) {
    std::vector<HWND> matches;
    HWND main = MainWindow();
    if (!main)
        return matches;
    for (HWND child : Descendants(main))
        if (IsWindowVisible(child) && (!text || TextOf(child) == *text) &&
            (!className || lstrcmpiW(ClassOf(child).c_str(), className->c_str()) == 0))
            matches.push_back(child);
    return matches;
}

HWND TheVisibleControl(const std::wstring& text) {
    const std::vector<HWND> matches = VisibleControls(&text, nullptr);
    if (matches.size() != 1) {
        Fail(std::to_string(matches.size()) + " visible controls show \"" + Narrow(text) + "\"");
        return nullptr;
    }
    return matches.front();
}

bool Wait(const std::wstring& text, DWORD seconds) {
    if (WaitFor([&] { return !VisibleControls(&text, nullptr).empty(); }, seconds))
        return true;
    return Fail("no visible control shows \"" + Narrow(text) + "\" after " +
                std::to_string(seconds) + " s");
}

// Posted, not sent: the program's handler may run a whole scan or show a
// modal box before it returns. A link takes the click when the button goes up.
bool Click(const std::wstring& text) {
    HWND control = TheVisibleControl(text);
    if (!control)
        return false;
    if (lstrcmpiW(ClassOf(control).c_str(), L"Button") == 0)
        return PostMessageW(control, BM_CLICK, 0, 0);
    return PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

bool WriteFileText(const std::string& path, const std::wstring& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Fail("cannot write " + path);
    const std::string bytes = Narrow(text);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Memory inside the program's process, for list-view messages that carry
// pointers: the system copies no such structure between processes.
class RemoteBuffer {
  public:
    RemoteBuffer(HWND window, std::size_t size) : size_(size) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        process_.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                   processId));
        if (process_)
            address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE,
                                      PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (address_)
            VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    explicit operator bool() const { return address_ != nullptr; }
    char* Address() const { return static_cast<char*>(address_); }
    bool Write(std::size_t offset, const void* data, std::size_t size) {
        return offset + size <= size_ &&
               WriteProcessMemory(process_.get(), Address() + offset, data, size, nullptr);
    }
    bool Read(std::size_t offset, void* data, std::size_t size) {
        return offset + size <= size_ &&
               ReadProcessMemory(process_.get(), Address() + offset, data, size, nullptr);
    }

  private:
    Handle process_;
    void* address_ = nullptr;
    std::size_t size_;
};

struct Row {
    bool Checked = false;
    std::vector<std::wstring> Columns;
};

class ResultList {
  public:
    explicit ResultList(HWND list) : list_(list), remote_(list, TextOffset + TextChars * 2) {}

    bool Usable() const { return static_cast<bool>(remote_); }

    int Count() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

    Row Read(int index) {
        Row row;
        row.Checked = StateImage(index) == 2;
        const HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
        const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        for (int column = 0; column < columns; ++column)
            row.Columns.push_back(ItemText(index, column));
        return row;
    }

    bool SetChecked(int index, bool checked) {
        LVITEMW item{};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
        if (!remote_.Write(0, &item, sizeof item))
            return false;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(remote_.Address()));
        return (StateImage(index) == 2) == checked;
    }

  private:
    static constexpr std::size_t TextOffset = 256;
    static constexpr int TextChars = 1024;

    UINT StateImage(int index) const {
        const auto state =
            SendMessageW(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK);
        return (static_cast<UINT>(state) & LVIS_STATEIMAGEMASK) >> 12;
    }

    std::wstring ItemText(int index, int column) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = reinterpret_cast<wchar_t*>(remote_.Address() + TextOffset);
        item.cchTextMax = TextChars;
        if (!remote_.Write(0, &item, sizeof item))
            return {};
        const auto length = SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(remote_.Address()));
        std::wstring text(static_cast<std::size_t>(length), L'\0');
        remote_.Read(TextOffset, text.data(), text.size() * sizeof(wchar_t));
        return text;
    }

    HWND list_;
    RemoteBuffer remote_;
};

HWND VisibleList() {
    const std::wstring className = WC_LISTVIEWW;
    const std::vector<HWND> lists = VisibleControls(nullptr, &className);
    if (lists.size() != 1) {
        Fail(std::to_string(lists.size()) + " visible list views");
        return nullptr;
    }
    return lists.front();
}

void PrintRow(const Row& row) {
    std::string line = row.Checked ? "[x]" : "[ ]";
    for (const std::wstring& column : row.Columns) {
        line += '\t';
        line += Narrow(column);
    }
    std::printf("%s\n", line.c_str());
}

bool PrintRows() {
    HWND list = VisibleList();
    if (!list)
        return false;
    ResultList rows(list);
    if (!rows.Usable())
        return Fail("cannot reach the list's process");
    for (int i = 0; i < rows.Count(); ++i)
        PrintRow(rows.Read(i));
    return true;
}

bool Uncheck(const std::wstring& text) {
    HWND list = VisibleList();
    if (!list)
        return false;
    ResultList rows(list);
    if (!rows.Usable())
        return Fail("cannot reach the list's process");
    std::vector<int> matches;
    for (int i = 0; i < rows.Count(); ++i)
        for (const std::wstring& column : rows.Read(i).Columns)
            if (column.find(text) != std::wstring::npos) {
                matches.push_back(i);
                break;
            }
    if (matches.size() != 1)
        return Fail(std::to_string(matches.size()) + " rows contain \"" + Narrow(text) + "\"");
    if (!rows.SetChecked(matches.front(), false))
        return Fail("the check mark stayed");
    PrintRow(rows.Read(matches.front()));
    return true;
}

bool WriteLog(const std::string& path) {
    HWND main = MainWindow();
    if (!main)
        return Fail("no main window");
    for (HWND child : Descendants(main)) {
        const std::wstring className = ClassOf(child);
        if (lstrcmpiW(className.c_str(), L"RICHEDIT50W") == 0 ||
            lstrcmpiW(className.c_str(), L"RichEdit20W") == 0)
            return WriteFileText(path, TextOf(child));
    }
    return Fail("no rich edit control");
}

// A top-level dialog of the program's process with the given caption.
HWND ProgramDialog(const wchar_t* caption) {
    DWORD programId = 0;
    GetWindowThreadProcessId(MainWindow(), &programId);
    return DialogOf(programId, caption);
}

HWND WaitForDialog(const wchar_t* caption) {
    HWND dialog = nullptr;
    if (!WaitFor([&] { return (dialog = ProgramDialog(caption)) != nullptr; }, DefaultWaitSeconds))
        Fail("no dialog \"" + Narrow(caption) + "\"");
    return dialog;
}

bool Answer(const std::wstring& caption, const std::string& button, const std::string& path) {
    const int id = button == "yes" ? IDYES : IDOK;
    HWND box = WaitForDialog(caption.c_str());
    if (!box)
        return false;
    const bool written = WriteFileText(path, MessageBoxText(box));
    PostMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0);
    return written && (WaitFor([&] { return !IsWindow(box); }, DefaultWaitSeconds) ||
                       Fail("the message box stayed"));
}

bool PutBackResult(const std::string& path) {
    HWND window = nullptr;
    if (!WaitFor(
            [&] {
                window = FindWindowW(L"QuorvexForm", L"Quorvex: put back");
                return window && IsWindowVisible(window);
            },
            DefaultWaitSeconds))
        return Fail("no put back result window");
    std::wstring text;
    HWND list = nullptr;
    for (HWND child : Descendants(window)) {
        const std::wstring shown = TextOf(child);
        if (shown.compare(0, 14, L"Restored from ") == 0)
            text += shown + L"\r\n";
        if (lstrcmpiW(ClassOf(child).c_str(), WC_LISTVIEWW) == 0)
            list = child;
    }
    if (!list)
        return Fail("no list in the result window");
    ResultList rows(list);
    if (!rows.Usable())
        return Fail("cannot reach the list's process");
    for (int i = 0; i < rows.Count(); ++i) {
        std::wstring line;
        for (const std::wstring& column : rows.Read(i).Columns)
            line += (line.empty() ? L"" : L" | ") + column;
        text += line + L"\r\n";
    }
    const bool written = WriteFileText(path, text);
    PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0); // the window takes it from any control
    return written && (WaitFor([&] { return !IsWindowVisible(window); }, DefaultWaitSeconds) ||
                       Fail("the result window stayed"));
}

bool SaveReport(const std::wstring& path) {
    if (!Click(L"Save report"))
        return false;
    HWND dialog = WaitForDialog(L"Save Report");
    if (!dialog)
        return false;
    // The file name box of the explorer-style dialog: a combo box (cmb13),
    // or an edit (edt1) in the older layout.
    HWND name = GetDlgItem(dialog, 0x47c);
    if (!name)
        name = GetDlgItem(dialog, 0x480);
    if (!name)
        return Fail("no file name box in the save dialog");
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    if (!WaitFor([&] { return !IsWindow(dialog); }, DefaultWaitSeconds))
        return Fail("the save dialog stayed");
    return WaitFor([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; },
                   DefaultWaitSeconds) ||
           Fail("no report at " + Narrow(path));
}

bool Run(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    const std::wstring argument = args.size() > 1 ? Widen(args[1]) : L"";
    if (command == "wait" && (args.size() == 2 || args.size() == 3))
        return Wait(argument, args.size() == 3 ? std::stoul(args[2]) : DefaultWaitSeconds);
    if (command == "click" && args.size() == 2)
        return Click(argument);
    if (command == "rows" && args.size() == 1)
        return PrintRows();
    if (command == "uncheck" && args.size() == 2)
        return Uncheck(argument);
    if (command == "log" && args.size() == 2)
        return WriteLog(args[1]);
    if (command == "error" && args.size() == 2)
        return Answer(L"Error", "ok", args[1]);
    if (command == "save" && args.size() == 2)
        return SaveReport(argument);
    if (command == "answer" && args.size() == 4 && (args[2] == "yes" || args[2] == "ok"))
        return Answer(argument, args[2], args[3]);
    if (command == "result" && args.size() == 2)
        return PutBackResult(args[1]);
    return Fail("usage: WindowDriver wait TEXT [SECONDS] | click TEXT | rows | uncheck TEXT | "
                "log FILE | error FILE | save PATH | answer CAPTION yes|ok FILE | result FILE");
}

} // namespace

int main(int argc, char** argv) {
    return Run(std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 1;
}
