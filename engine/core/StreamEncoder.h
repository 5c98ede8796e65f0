#pragma once
// The encoding of text written piece by piece to a stream that cannot be
// rewound (a pipe, a redirected file): the ANSI code page for as long as
// every piece so far fits it, as the report is; from the first piece that
// does not, UTF-8, for good. A stream cannot go back and put a byte-order
// mark in front, and one text in two encodings would be worse.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex {

class StreamEncoder {
  public:
    // UTF-8 text in the ANSI code page; nullopt when a character has no exact
    // counterpart there.
    using ToAnsi = std::function<std::optional<std::string>(std::string_view)>;

    explicit StreamEncoder(ToAnsi toAnsi) : toAnsi_(std::move(toAnsi)) {}

    // The bytes to write for the next piece of UTF-8 text.
    std::string Encode(std::string_view text);
    bool InUtf8() const { return utf8_; }

  private:
    ToAnsi toAnsi_;
    bool utf8_ = false;
};

} // namespace quorvex
