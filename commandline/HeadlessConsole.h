#pragma once
// Where a run without a window writes: the scan log line by line to standard
// output (unless that carries the JSON), errors to standard error, and, when
// standard error is a console, a status line there that keeps out of the
// way of the rest.
#include "commandline/Console.h"
#include "commandline/ProgressLine.h"
#include "engine/core/ChangeResult.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvex {

class HeadlessConsole {
  public:
    // jsonFile: where --json writes, "-" for standard output; clock gives
    // milliseconds (SystemServices::TickCount) to the status line.
    HeadlessConsole(Console& console, bool quiet, std::optional<std::string> jsonFile,
                    std::function<std::uint64_t()> clock);
    ~HeadlessConsole() { ClearStatus(); }
    HeadlessConsole(const HeadlessConsole&) = delete;
    HeadlessConsole& operator=(const HeadlessConsole&) = delete;

    // Standard output carries the log (not the JSON).
    bool StreamsLog() const { return !jsonFile_ || *jsonFile_ != StandardOutput; }
    ProgressLine* Status() { return status_ ? &*status_ : nullptr; }
    void Out(std::string_view text);
    void Error(std::string_view text);
    // The status line goes for good.
    void ClearStatus();
    // The JSON to its file through writeFile, or to standard output for "-".
    // What writing the file came to, as writeFile answers it.
    ChangeResult WriteJson(std::string_view json,
                           const std::function<ChangeResult(const std::string& path,
                                                            std::string_view bytes)>& writeFile);

    static constexpr std::string_view StandardOutput = "-";

  private:
    Console& console_;
    std::optional<std::string> jsonFile_;
    std::optional<ProgressLine> status_;
};

} // namespace quorvex
