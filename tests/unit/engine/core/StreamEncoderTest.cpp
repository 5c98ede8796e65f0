/*
 * Checks that StreamEncoder writes through a given converter until a piece does not fit, then
 * stays in UTF-8. ToLatin1 plays the converter and signals a misfit with nullopt. Pieces already
 * written keep their old encoding.
 */
#include "engine/core/StreamEncoder.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// A code page holding U+0000 to U+00FF, one byte each, as Latin-1 does.
std::optional<std::string> ToLatin1(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // As a signed char, a byte above 0x7F would be negative and pass for ASCII below.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += text[i];
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size()) {
            // C3 A9 gives 0xC0 | 0x29 = 0xE9; ++i steps over the second byte.
            out += static_cast<char>(((byte & 0x03) << 6) | (text[++i] & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

TEST(StreamEncoder, AnsiWhileEverythingFitsThenUtf8ForGood) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> written;
        bool endsInUtf8;
    } cases[] = {
        {"all fits: the code page throughout",
         {"Started\r\n", "caf\xC3\xA9\r\n", "\r\n"},
         {"Started\r\n", "caf\xE9\r\n", "\r\n"},
         false},
        {"the first piece that does not fit, and everything after it, in UTF-8",
         {"caf\xC3\xA9\r\n", "C:\\\xE9\x9B\xAA\\tsad.dll\r\n", "caf\xC3\xA9\r\n"},
         {"caf\xE9\r\n", "C:\\\xE9\x9B\xAA\\tsad.dll\r\n", "caf\xC3\xA9\r\n"},
         true},
        {"an empty piece changes nothing", {"", "x"}, {"", "x"}, false},
    };
    for (const Case& c : cases) {
        // The switch to UTF-8 is for good, so each case needs an encoder of its own.
        StreamEncoder encoder(ToLatin1);
        std::vector<std::string> written;
        for (const std::string& piece : c.pieces)
            written.push_back(encoder.Encode(piece));
        EXPECT_EQ(written, c.written) << c.name;
        EXPECT_EQ(encoder.InUtf8(), c.endsInUtf8) << c.name;
    }
}

} // namespace
} // namespace quorvex
