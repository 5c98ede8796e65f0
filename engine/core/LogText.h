#pragma once
// The text of the scan log as a rich edit holds it: a line break inside an
// added text starts another line ("x\r\n" adds "x" and an empty line), and
// what would take it past MaxLength characters is dropped.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

class LogText {
  public:
    static constexpr std::size_t MaxLength = 9999999;

    // The lines a log of length characters (holding any line or none)
    // gains from text, each given to add; length grows with them.
    static void SplitLines(std::string_view text, std::size_t& length, bool empty,
                           const std::function<void(std::string_view)>& add);

    // Adds the text's lines; added is told of each line kept.
    void Add(std::string_view text, const std::function<void(std::string_view)>& added = {});
    void Clear();

    const std::vector<std::string>& Lines() const { return lines_; }
    // Characters in the text, counting one per line break as a rich edit does.
    std::size_t Length() const { return length_; }
    // Every line followed by CR LF, as the report holds it.
    std::string ReportText() const;

  private:
    std::vector<std::string> lines_;
    std::size_t length_ = 0;
};

} // namespace quorvex
