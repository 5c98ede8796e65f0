#include "platform/win32/WideText.h"
#include "window/win32/Win32Desktop.h"

#include <commdlg.h>

namespace quorvex {

namespace {

std::optional<std::string> RunFileDialog(HWND owner, const FileDialogOptions& options, bool save) {
    // "Name\0Pattern\0\0": one filter entry.
    std::wstring filter = win32::Utf8ToWide(options.FilterName) + L'\0' +
                          win32::Utf8ToWide(options.Pattern) + L'\0' + L'\0';
    std::wstring title = win32::Utf8ToWide(options.Title);
    std::wstring extension = win32::Utf8ToWide(options.DefaultExt);
    std::wstring file = win32::Utf8ToWide(options.FileName);
    file.resize(32768, L'\0');

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // A typed name that names no file yet is taken as it is: the settings
    // store the chosen path whether or not the file exists.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    if (!chosen)
        return std::nullopt;
    return win32::WideToUtf8(file.c_str());
}

} // namespace

void Win32Desktop::ShowErrorMessage(std::string_view text) {
    MessageBoxW(owner_, win32::Utf8ToWide(text).c_str(), L"Error", MB_OK | MB_ICONERROR);
}

void Win32Desktop::ShowApplicationError(std::string_view text) {
    MessageBoxW(owner_, win32::Utf8ToWide(text).c_str(), win32::Utf8ToWide(title_).c_str(),
                MB_OK | MB_ICONERROR);
}

bool Win32Desktop::AskYesNo(std::string_view text) {
    return MessageBoxW(owner_, win32::Utf8ToWide(text).c_str(), win32::Utf8ToWide(title_).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Win32Desktop::ShowInformation(std::string_view text) {
    MessageBoxW(owner_, win32::Utf8ToWide(text).c_str(), win32::Utf8ToWide(title_).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

std::optional<std::string> Win32Desktop::ChooseFileToOpen(const FileDialogOptions& options) {
    return RunFileDialog(owner_, options, false);
}

std::optional<std::string> Win32Desktop::ChooseFileToSave(const FileDialogOptions& options) {
    return RunFileDialog(owner_, options, true);
}

} // namespace quorvex
