#include "platform/win32/WideText.h"
#include "window/win32/Win32Desktop.h"

#include <mmsystem.h>
#include <shellapi.h>

namespace quorvex {

void Win32Desktop::PlayWaveFile(std::string_view path) {
    // Synchronous; a missing file plays the default sound.
    PlaySoundW(win32::Utf8ToWide(path).c_str(), nullptr, SND_FILENAME);
}

void Win32Desktop::ShellOpen(std::string_view target) {
    ShellExecuteW(owner_, L"open", win32::Utf8ToWide(target).c_str(), nullptr, nullptr, SW_SHOW);
}

} // namespace quorvex
