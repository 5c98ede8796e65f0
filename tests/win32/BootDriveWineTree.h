#pragma once
// A real folder tree shown as a drive of its own under Wine (and Windows), so
// that the boot-drive stage walks that tree and nothing else.
#include "WineFiles.h"

#include <string>

namespace quorvex::winetree {

// Shows a folder as a drive of its own ("Q:"), for as long as the object
// lives. Wine takes its drives from the prefix's dosdevices folder, so there
// the drive is a host symbolic link; Wine rereads that folder at most once a
// second, hence the wait for the drive to answer.
class MappedDrive {
  public:
    explicit MappedDrive(const std::string& folder) {
        const DWORD used = GetLogicalDrives();
        char letter = 'Q';
        while (letter < 'Z' && (used & (1u << (letter - 'A'))))
            ++letter;
        const std::string drive = std::string(1, letter) + ":";
        if (UnderWine()) {
            std::string dosDevices = HostPath("C:\\"); // ".../dosdevices/c:/"
            dosDevices.resize(dosDevices.size() - 3);
            const std::string link = dosDevices + static_cast<char>(letter - 'A' + 'a') + ":";
            hostLink_ = link;
            StartHostCommand("Z:\\bin\\ln",
                             "ln -s " + Quoted(HostPath(folder)) + " " + Quoted(link));
        } else {
            if (!DefineDosDeviceW(0, win32::Utf8ToWide(drive).c_str(),
                                  win32::Utf8ToWide(folder).c_str()))
                return;
            defined_ = drive;
        }
        const std::wstring root = win32::Utf8ToWide(drive + "\\");
        if (WaitFor([&] { return GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES; }))
            drive_ = drive;
    }
    ~MappedDrive() {
        if (!hostLink_.empty())
            StartHostCommand("Z:\\bin\\rm", "rm -f " + Quoted(hostLink_));
        if (!defined_.empty())
            DefineDosDeviceW(DDD_REMOVE_DEFINITION, win32::Utf8ToWide(defined_).c_str(), nullptr);
    }
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    // "Q:", or empty when no drive could be made.
    const std::string& Drive() const { return drive_; }

  private:
    std::string drive_;
    std::string hostLink_;
    std::string defined_;
};

} // namespace quorvex::winetree
