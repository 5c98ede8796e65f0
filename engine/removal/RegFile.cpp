#include "engine/removal/RegFile.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/RegistryTypeCodes.h"
#include "engine/core/Text.h"
#include "engine/core/Utf16.h"

#include <cstdio>

namespace quorvex {

namespace {

constexpr std::string_view Header = "Windows Registry Editor Version 5.00";
// regedit wraps hex data after this many characters, continuing with "\".
constexpr std::size_t HexLineWidth = 76;

// regedit's escapes: a backslash and a quote before themselves, line breaks
// as "\r" and "\n" (which only a value's name holds: a text with them is
// written as hex).
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + '"';
}

// A REG_SZ that reads back the same from its quoted form: UTF-16 ending in
// one terminator, none inside, no line break, no unpaired surrogate.
std::optional<std::string> PlainString(const RegValue& value) {
    if (value.Type != RegSz || value.Data.size() < 2 || value.Data.size() % 2 != 0)
        return std::nullopt;
    std::u16string text = BytesToUtf16(
        std::string_view(reinterpret_cast<const char*>(value.Data.data()), value.Data.size()));
    if (text.back() != u'\0')
        return std::nullopt;
    text.pop_back();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\0' || c == u'\r' || c == u'\n' || IsUnpairedSurrogate(text, i))
            return std::nullopt;
    }
    return Utf16ToUtf8(text);
}

std::string HexData(const RegValue& value, std::size_t prefixLength) {
    std::string out = value.Type == 3 ? "hex:" : "hex(" + [&] {
        char type[16];
        std::snprintf(type, sizeof type, "%x", value.Type);
        return std::string(type);
    }() + "):";
    std::size_t column = prefixLength + out.size();
    for (std::size_t i = 0; i < value.Data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", value.Data[i]);
        out += byte;
        column += 2;
        if (i + 1 < value.Data.size()) {
            out += ',';
            ++column;
            if (column > HexLineWidth) {
                out += "\\\r\n  ";
                column = 2;
            }
        }
    }
    return out;
}

std::string ValueLine(const RegFileValue& entry) {
    std::string line = entry.Name.empty() ? "@" : Quoted(entry.Name);
    line += '=';
    if (auto text = PlainString(entry.Value))
        return line + Quoted(*text);
    if (entry.Value.Type == RegDword && entry.Value.Data.size() == 4) {
        char data[16];
        std::snprintf(data, sizeof data, "dword:%08x", ReadLe32(entry.Value.Data, 0));
        return line + data;
    }
    return line + HexData(entry.Value, line.size());
}

// Lines with the "\" continuations of hex data joined.
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool continuing = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (continuing)
            line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        current += line;
        // Only hex data ends in a backslash: texts end in a quote, keys in "]".
        continuing = !current.empty() && current.back() == '\\' && current.front() != ';';
        if (continuing)
            current.pop_back();
        else
            lines.push_back(std::move(current)), current.clear();
        start = end + 1;
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

// A quoted text at text[pos]; pos moves past its closing quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\' && pos + 1 < text.size()) {
            c = text[++pos];
            c = c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        }
        out += c;
    }
    return std::nullopt;
}

// Bytes of one or two hex digits, each after a comma but the first: "0102"
// is a mistake, not two bytes.
std::optional<std::vector<std::uint8_t>> ReadHexBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    const auto skipSpaces = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    for (skipSpaces(); pos < text.size(); skipSpaces()) {
        if (!bytes.empty() && text[pos++] != ',')
            return std::nullopt;
        skipSpaces();
        unsigned byte = 0;
        int digits = 0;
        for (; pos < text.size() && digits < 2 && HexDigit(text[pos]) >= 0; ++pos, ++digits)
            byte = byte * 16 + static_cast<unsigned>(HexDigit(text[pos]));
        if (digits == 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
}

std::optional<RegValue> ReadData(std::string_view data) {
    RegValue value;
    if (data.starts_with('"')) {
        std::size_t pos = 0;
        auto text = ReadQuoted(data, pos);
        if (!text || pos != data.size())
            return std::nullopt;
        value.Type = RegSz;
        std::string bytes = Utf16ToBytes(Utf8ToUtf16(*text) + u'\0');
        value.Data.assign(bytes.begin(), bytes.end());
        return value;
    }
    if (data.starts_with("dword:")) {
        std::string digits(data.substr(6));
        if (digits.size() != 8 ||
            digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        std::uint32_t number = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
        value.Type = RegDword;
        AppendLe32(value.Data, number);
        return value;
    }
    std::size_t colon = data.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view kind = data.substr(0, colon);
    if (kind == "hex") {
        value.Type = 3;
    } else if (kind.starts_with("hex(") && kind.ends_with(")") && kind.size() > 5) {
        std::string type(kind.substr(4, kind.size() - 5));
        if (type.size() > 8 ||
            type.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        value.Type = static_cast<std::uint32_t>(std::stoul(type, nullptr, 16));
    } else {
        return std::nullopt;
    }
    auto bytes = ReadHexBytes(data.substr(colon + 1));
    if (!bytes)
        return std::nullopt;
    value.Data = std::move(*bytes);
    return value;
}

} // namespace

bool RegFileCanName(std::string_view name) {
    return name.find('\0') == std::string_view::npos;
}

bool RegFileCanNameKey(std::string_view path) {
    return RegFileCanName(path) && path.find_first_of("\r\n") == std::string_view::npos;
}

std::string FormatRegFile(const std::vector<RegFileKey>& keys) {
    return std::string(Header) + "\r\n\r\n" + FormatRegFileKeys(keys);
}

std::string FormatRegFileKeys(const std::vector<RegFileKey>& keys) {
    std::string text;
    for (const RegFileKey& key : keys) {
        text += "[" + key.Path + "]\r\n";
        for (const RegFileValue& value : key.Values)
            text += ValueLine(value) + "\r\n";
        text += "\r\n";
    }
    return text;
}

std::optional<std::vector<RegFileKey>> ParseRegFile(std::string_view text) {
    std::vector<std::string> lines = LogicalLines(text);
    if (lines.empty() || lines.front() != Header)
        return std::nullopt;
    std::vector<RegFileKey> keys;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3 || line[1] == '-')
                return std::nullopt;
            keys.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        if (keys.empty())
            return std::nullopt;
        RegFileValue entry;
        std::size_t pos = 0;
        if (line.front() == '@') {
            pos = 1;
        } else {
            auto name = ReadQuoted(line, pos);
            if (!name)
                return std::nullopt;
            entry.Name = std::move(*name);
        }
        if (pos >= line.size() || line[pos] != '=')
            return std::nullopt;
        auto value = ReadData(line.substr(pos + 1));
        if (!value)
            return std::nullopt;
        entry.Value = std::move(*value);
        keys.back().Values.push_back(std::move(entry));
    }
    return keys;
}

std::string EncodeRegFile(std::string_view text) {
    return "\xFF\xFE" + EncodeRegFileKeys(text);
}

std::string EncodeRegFileKeys(std::string_view text) {
    return Utf16ToBytes(Utf8ToUtf16(text));
}

// The header and every key end with an empty line; the characters start at
// even offsets, after the byte-order mark.
std::string_view WholeRegFileKeys(std::string_view bytes) {
    constexpr std::string_view EmptyLine("\r\0\n\0\r\0\n\0", 8);
    for (std::size_t end = bytes.size(); end >= EmptyLine.size();) {
        const std::size_t found = bytes.rfind(EmptyLine, end - EmptyLine.size());
        if (found == std::string_view::npos)
            break;
        if (found % 2 == 0)
            return bytes.substr(0, found + EmptyLine.size());
        end = found + EmptyLine.size() - 1;
    }
    return bytes;
}

std::optional<std::string> DecodeRegFile(std::string_view bytes) {
    bytes = WholeRegFileKeys(bytes);
    if (!bytes.starts_with("\xFF\xFE"))
        return std::nullopt;
    return Utf16ToUtf8(BytesToUtf16(bytes.substr(2)));
}

} // namespace quorvex
