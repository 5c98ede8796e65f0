#pragma once
// Standard output and error for a window program started from a console or
// a script: the inherited handles when output is redirected, otherwise the
// console of the program that started it.
#include "engine/core/StreamEncoder.h"
#include "platform/win32/WinApi.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex::win32 {

// The program's arguments (without its own name), as UTF-8.
std::vector<std::string> CommandLineArguments();

class StandardStreams {
  public:
    StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    // UTF-8 text. A console shows it as it is; redirected, it is written in
    // the ANSI code page while all of it fits, in UTF-8 from the first text
    // that does not (StreamEncoder).
    void WriteOut(std::string_view text) { out_.WriteText(text); }
    void WriteErr(std::string_view text) { err_.WriteText(text); }
    // UTF-8 that stays UTF-8 when redirected (JSON); a console shows it as text.
    void WriteOutUtf8(std::string_view text);
    bool OutIsConsole() const { return out_.IsConsole; }
    // The columns of the console window standard error goes to; 0 when it
    // goes to no console.
    int ErrConsoleWidth() const;
    // Writes to standard error. A program without one (started from Explorer
    // or a shortcut) shows the text in a message box with this caption
    // instead, where a user can see a box.
    void ReportError(std::string_view text, std::string_view caption);

  private:
    struct Stream {
        explicit Stream(HANDLE handle);
        void WriteText(std::string_view text);
        void WriteBytes(std::string_view bytes) const;
        void ShowOnConsole(std::string_view text) const;
        HANDLE Handle;
        bool IsConsole;
        StreamEncoder Encoder;
    };
    static HANDLE Inherited(DWORD which);
    Stream out_;
    Stream err_;
};

} // namespace quorvex::win32
