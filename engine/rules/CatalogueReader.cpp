// The catalogue format, read by one reader for the built-in rules and any
// other catalogue. UTF-8 text, one statement a line:
//
//   line      = blank | comment | statement
//   comment   = [space] "#" any                  (a whole line; "#" in a value is text)
//   statement = [space] word [space id] {space field} [space] [CR]
//   header    = "catalogue" {field}              name=, version=; first statement, once
//   family    = "family" id {field}              name= (what the log and the report print)
//   rule      = kind id {field}                  every rule has family=
//   field     = fieldname "=" value
//   value     = bare | '"' {char | '""'} '"'     bare: no space, tab or '"'; '""' is one '"'
//   id        = 1*64 of A-Z a-z 0-9 "." "_" "-"  unique among the families, and among the rules
//   space     = 1*(" " | TAB)
//
// The kinds, their fields ([] optional) and what a hit is:
//   process        family name                        a running process of that file name
//   key            family root path [steps line]      the key path opens
//   subkey         family root path name [item steps line]   path holds the sub-key name
//   value          family root path name [steps line] path holds the value name
//   default-text   family root path text [steps line] path's default value is the text
//   user-id        family root path from name [steps] the key path (keeps value name of from)
//   class-module   family name says [record]          a class served by system-folder\name
//   shared-dll     family name                        a shared-DLL counter of system-folder\name
//   windows-folder family name label                  the folder windows-folder\name
//   file           family name label                  a file of that name anywhere on the drive
//   cache-folder   family name label                  a folder of that name anywhere on the drive
// root: HKLM, HKCU, HKCR, HKU, or a full root name in any letter case
// (recorded as written). path, item, from: key paths, parts joined by one
// "\". steps, the progress steps a rule makes (1 unless given): 0, 1, 2,
// if-opened, 1+if-opened, if-found, if-parent-opens (which also opens the
// key from its parent). record: yes or no (no: the hit is only logged).
// item, where given, is path\name letter case aside. line: the whole log
// line of a hit, where it is not family:root\item[\value]. label: starts
// the log line, the path follows. Names are compared letter case aside.
//
// A catalogue with any error is refused whole, each error as FILE:LINE:
// reason; a rule naming a place Windows needs is such an error, and so is
// going past a limit of CatalogueLimits.h.
#include "engine/core/Text.h"
#include "engine/core/Utf16.h"
#include "engine/rules/Catalogue.h"
#include "engine/rules/CatalogueLimits.h"
#include "engine/rules/ProtectedPlaces.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace quorvex {
namespace {

enum Field : std::uint8_t {
    FFamily,
    FName,
    FRoot,
    FPath,
    FText,
    FItem,
    FSteps,
    FLine,
    FLabel,
    FSays,
    FRecord,
    FFrom,
    FVersion,
    FieldCount
};
using FieldSet = std::uint32_t;
constexpr FieldSet Bit(Field f) {
    return FieldSet{1} << f;
}

constexpr std::array<std::string_view, FieldCount> FieldNames{
    "family", "name",  "root", "path",   "text", "item",   "steps",
    "line",   "label", "says", "record", "from", "version"};

// A kind's word in a catalogue, the fields its lines must and may give, and
// whether its name is a file's name.
struct KindFields {
    std::string_view Word;
    RuleKind Kind;
    FieldSet Required;
    FieldSet Optional;
    bool FileNamed;
};

constexpr FieldSet Registry = Bit(FFamily) | Bit(FRoot) | Bit(FPath);
constexpr FieldSet Named = Bit(FFamily) | Bit(FName);

constexpr KindFields Kinds[] = {
    {"process", RuleKind::Process, Named, 0, true},
    {"key", RuleKind::Key, Registry, Bit(FSteps) | Bit(FLine), false},
    {"subkey", RuleKind::SubKey, Registry | Bit(FName), Bit(FItem) | Bit(FSteps) | Bit(FLine),
     false},
    {"value", RuleKind::Value, Registry | Bit(FName), Bit(FSteps) | Bit(FLine), false},
    {"default-text", RuleKind::DefaultText, Registry | Bit(FText), Bit(FSteps) | Bit(FLine), false},
    {"user-id", RuleKind::UserId, Registry | Bit(FFrom) | Bit(FName), Bit(FSteps), false},
    {"class-module", RuleKind::ClassModule, Named | Bit(FSays), Bit(FRecord), true},
    {"shared-dll", RuleKind::SharedDll, Named, 0, true},
    {"windows-folder", RuleKind::WindowsFolder, Named | Bit(FLabel), 0, true},
    {"file", RuleKind::KnownFile, Named | Bit(FLabel), 0, true},
    {"cache-folder", RuleKind::CacheFolder, Named | Bit(FLabel), 0, true},
};

constexpr std::pair<std::string_view, RuleSteps> StepWords[] = {
    {"0", RuleSteps::None},
    {"1", RuleSteps::One},
    {"2", RuleSteps::Two},
    {"if-opened", RuleSteps::OneIfKeyOpens},
    {"1+if-opened", RuleSteps::OnePlusOneIfKeyOpens},
    {"if-found", RuleSteps::OneIfFound},
    {"if-parent-opens", RuleSteps::OneIfParentOpens},
};

// Strict UTF-8: well-formed, and no surrogates, which only a name read from
// Windows may hold.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, i, codePoint);
        if (length == 0 || IsSurrogate(codePoint))
            return false;
        i += length;
    }
    return true;
}

bool IsIdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool HasControl(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// The fields of one statement, as written.
struct Statement {
    std::string_view Word;
    std::string_view Id;
    std::array<std::optional<std::string>, FieldCount> Values;
};

class LineReader {
  public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // The statement, or the reason the line is not one.
    std::optional<std::string> Read(Statement& out, bool wantsId) {
        out.Word = Word();
        if (wantsId) {
            SkipSpace();
            out.Id = Word();
            if (out.Id.empty() || out.Id.find('=') != std::string_view::npos)
                return "missing id";
            if (out.Id.size() > MaxIdBytes)
                return "id longer than " + std::to_string(MaxIdBytes) + " bytes";
            for (char c : out.Id)
                if (!IsIdChar(c))
                    return "id \"" + std::string(out.Id) + "\" holds a character ids cannot";
        }
        while (SkipSpace(), at_ < line_.size()) {
            std::size_t equals = line_.find('=', at_);
            std::size_t space = line_.find_first_of(" \t", at_);
            if (equals == std::string_view::npos || equals > space)
                return "\"" + std::string(Word()) + "\" is not name=value";
            std::string_view name = line_.substr(at_, equals - at_);
            at_ = equals + 1;
            std::size_t field = 0;
            while (field < FieldCount && FieldNames[field] != name)
                ++field;
            if (field == FieldCount)
                return "unknown field " + std::string(name);
            if (out.Values[field])
                return "field " + std::string(name) + " given twice";
            std::optional<std::string> value = Value();
            if (!value)
                return "field " + std::string(name) + ": unterminated quotes";
            out.Values[field] = std::move(value);
            if (at_ < line_.size() && line_[at_] != ' ' && line_[at_] != '\t')
                return "field " + std::string(name) + ": text after the closing quote";
        }
        return std::nullopt;
    }

  private:
    void SkipSpace() {
        while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t'))
            ++at_;
    }
    std::string_view Word() {
        std::size_t end = line_.find_first_of(" \t", at_);
        if (end == std::string_view::npos)
            end = line_.size();
        std::string_view word = line_.substr(at_, end - at_);
        at_ = end;
        return word;
    }
    std::optional<std::string> Value() {
        if (at_ >= line_.size() || line_[at_] != '"') {
            std::size_t end = line_.find_first_of(" \t\"", at_);
            if (end == std::string_view::npos)
                end = line_.size();
            std::string value(line_.substr(at_, end - at_));
            at_ = end;
            return value;
        }
        std::string value;
        for (++at_; at_ < line_.size(); ++at_) {
            if (line_[at_] != '"') {
                value += line_[at_];
            } else if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
                value += '"';
                ++at_;
            } else {
                ++at_;
                return value;
            }
        }
        return std::nullopt;
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

std::optional<std::string> CheckKeyPath(std::string_view field, std::string_view path) {
    if (path.empty())
        return "field " + std::string(field) + " is empty";
    if (path.size() > MaxKeyPathBytes)
        return "field " + std::string(field) + " longer than " + std::to_string(MaxKeyPathBytes) +
               " bytes";
    if (HasControl(path))
        return "field " + std::string(field) + " holds a control character";
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = std::min(path.find('\\', start), path.size());
        if (end == start)
            return "field " + std::string(field) + " is not a key path (an empty part)";
        if (end - start > MaxNameBytes)
            return "field " + std::string(field) + " holds a key name longer than " +
                   std::to_string(MaxNameBytes) + " bytes";
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> CheckFileName(std::string_view name) {
    if (name.empty())
        return std::string("field name is empty");
    if (name.size() > MaxNameBytes)
        return "field name longer than " + std::to_string(MaxNameBytes) + " bytes";
    if (HasControl(name) || name.find_first_of("\\/:*?\"<>|") != std::string_view::npos)
        return std::string("field name is not a file name (it holds \\ / : * ? \" < > | or a "
                           "control character)");
    if (name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
        return std::string("field name is not a file name (it ends in a dot or a space)");
    return std::nullopt;
}

std::optional<std::string> CheckText(std::string_view field, std::string_view text) {
    if (text.size() > MaxTextBytes)
        return "field " + std::string(field) + " longer than " + std::to_string(MaxTextBytes) +
               " bytes";
    if (HasControl(text))
        return "field " + std::string(field) + " holds a control character";
    return std::nullopt;
}

std::optional<RegRoot> RootOf(std::string_view text, std::string& recorded) {
    for (const RootKeyNames& names : RootKeys)
        if (text == names.Abbreviation) {
            recorded = names.Name;
            return names.Root;
        }
    recorded = text;
    return ParseRootKeyName(text);
}

class Reader {
  public:
    Reader(std::string_view fileName, const Catalogue* addedTo)
        : fileName_(fileName), addedTo_(addedTo) {
        if (addedTo == nullptr)
            return;
        reading_.Read.Families = addedTo->Families;
        for (std::size_t i = 0; i < addedTo->Families.size(); ++i)
            families_.emplace(addedTo->Families[i].Id, static_cast<std::uint8_t>(i));
        givenIds_.reserve(addedTo->Rules.size());
        for (const Rule& rule : addedTo->Rules)
            givenIds_.insert(rule.Id);
    }

    CatalogueReading Read(std::string_view text) {
        std::size_t number = 0;
        for (std::size_t start = 0; start < text.size() && !stopped_;) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            if (++number > MaxLines) {
                Fail(number, "more than " + std::to_string(MaxLines) + " lines");
                break;
            }
            ReadLine(number, text.substr(start, end - start));
            start = end + 1;
        }
        if (!stopped_ && !headerSeen_)
            Fail(std::max<std::size_t>(number, 1),
                 "no catalogue header (catalogue name=... version=...)");
        if (!reading_.Errors.empty())
            reading_.Read = Catalogue{};
        return std::move(reading_);
    }

  private:
    void Fail(std::size_t line, std::string_view reason) {
        if (reading_.Errors.size() == MaxErrors) {
            reading_.Errors.push_back(std::string(fileName_) + ":" + std::to_string(line) +
                                      ": more than " + std::to_string(MaxErrors) +
                                      " errors; reading stopped");
            stopped_ = true;
            return;
        }
        reading_.Errors.push_back(std::string(fileName_) + ":" + std::to_string(line) + ": " +
                                  std::string(reason));
    }

    void ReadLine(std::size_t number, std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > MaxLineBytes)
            return Fail(number, "line longer than " + std::to_string(MaxLineBytes) + " bytes");
        if (!IsUtf8(line))
            return Fail(number, "text that is not UTF-8");
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            return;
        line.remove_prefix(first);
        std::string_view word = line.substr(0, line.find_first_of(" \t"));
        Statement st;
        bool header = word == "catalogue";
        if (std::optional<std::string> bad = LineReader(line).Read(st, !header))
            return Fail(number, *bad);
        if (header)
            return ReadHeader(number, st);
        if (!headerSeen_)
            return Fail(number, "the catalogue header must come first");
        if (word == "family")
            return ReadFamily(number, st);
        ReadRule(number, st);
    }

    void ReadHeader(std::size_t number, const Statement& st) {
        if (headerSeen_)
            return Fail(number, "a second catalogue header");
        headerSeen_ = true;
        for (std::size_t f = 0; f < FieldCount; ++f)
            if (st.Values[f] && f != FName && f != FVersion)
                return Fail(number, "the header takes no field " + std::string(FieldNames[f]));
        if (!st.Values[FName] || st.Values[FName]->empty())
            return Fail(number, "missing field name");
        if (!st.Values[FVersion] || st.Values[FVersion]->empty())
            return Fail(number, "missing field version");
        for (Field f : {FName, FVersion})
            if (std::optional<std::string> bad = CheckText(FieldNames[f], *st.Values[f]))
                return Fail(number, *bad);
        reading_.Read.Name = *st.Values[FName];
        reading_.Read.Version = *st.Values[FVersion];
    }

    void ReadFamily(std::size_t number, const Statement& st) {
        for (std::size_t f = 0; f < FieldCount; ++f)
            if (st.Values[f] && f != FName)
                return Fail(number, "a family takes no field " + std::string(FieldNames[f]));
        if (!st.Values[FName] || st.Values[FName]->empty())
            return Fail(number, "missing field name");
        if (std::optional<std::string> bad = CheckText("name", *st.Values[FName]))
            return Fail(number, *bad);
        if (st.Values[FName]->size() > MaxNameBytes)
            return Fail(number,
                        "field name longer than " + std::to_string(MaxNameBytes) + " bytes");
        std::vector<RuleFamily>& families = reading_.Read.Families;
        const std::string& name = *st.Values[FName];
        const std::size_t given = addedTo_ ? addedTo_->Families.size() : 0;
        if (auto known = families_.find(std::string(st.Id)); known != families_.end()) {
            if (known->second >= given)
                return Fail(number, "duplicate family " + std::string(st.Id));
            // The same family again says nothing new; another name would
            // make one family two.
            if (families[known->second].Name != name)
                return Fail(number, "family " + std::string(st.Id) + " is already named " +
                                        families[known->second].Name);
            return;
        }
        for (std::size_t i = 0; i < given; ++i)
            if (families[i].Name == name)
                return Fail(number,
                            "family name " + name + " is already the family " + families[i].Id);
        if (families.size() == MaxFamilies)
            return Fail(number, "more than " + std::to_string(MaxFamilies) + " families");
        families_.emplace(st.Id, static_cast<std::uint8_t>(families.size()));
        families.push_back({std::string(st.Id), name});
    }

    void ReadRule(std::size_t number, Statement& st) {
        const KindFields* kind = nullptr;
        for (const KindFields& known : Kinds)
            if (known.Word == st.Word)
                kind = &known;
        if (kind == nullptr)
            return Fail(number, "unknown kind " + std::string(st.Word));
        for (std::size_t f = 0; f < FieldCount; ++f) {
            const FieldSet bit = Bit(static_cast<Field>(f));
            if (st.Values[f] && (bit & (kind->Required | kind->Optional)) == 0)
                return Fail(number, std::string(kind->Word) + " takes no field " +
                                        std::string(FieldNames[f]));
            if (!st.Values[f] && (bit & kind->Required) != 0)
                return Fail(number, "missing field " + std::string(FieldNames[f]));
        }
        if (reading_.Read.Rules.size() == MaxRules)
            return Fail(number, "more than " + std::to_string(MaxRules) + " rules");
        Rule rule;
        rule.Kind = kind->Kind;
        rule.Id = st.Id;
        if (std::optional<std::string> bad = Fill(rule, *kind, st))
            return Fail(number, *bad);
        if (std::optional<std::string> reason = ProtectedPlaceReason(rule))
            return Fail(number, "refused: " + *reason);
        if (givenIds_.contains(rule.Id))
            return Fail(number, "duplicate id " + rule.Id + " (a rule of a catalogue read before)");
        if (!ids_.insert(rule.Id).second)
            return Fail(number, "duplicate id " + rule.Id);
        reading_.Read.Rules.push_back(std::move(rule));
    }

    std::optional<std::string> Fill(Rule& rule, const KindFields& kind, Statement& st) {
        auto take = [&](Field f) {
            return st.Values[f] ? std::move(*st.Values[f]) : std::string();
        };
        const std::string family = take(FFamily);
        auto index = families_.find(family);
        if (index == families_.end())
            return "unknown family " + family;
        rule.Family = index->second;
        rule.Name = take(FName);
        if (kind.FileNamed) {
            if (std::optional<std::string> bad = CheckFileName(rule.Name))
                return bad;
        } else if ((kind.Required & Bit(FName)) != 0) {
            if (rule.Name.empty())
                return std::string("field name is empty");
            if (rule.Name.size() > MaxNameBytes)
                return "field name longer than " + std::to_string(MaxNameBytes) + " bytes";
            if (HasControl(rule.Name))
                return std::string("field name holds a control character");
            if (rule.Kind == RuleKind::SubKey && rule.Name.find('\\') != std::string::npos)
                return std::string("field name is not one key name (it holds \\)");
        }
        if ((kind.Required & Bit(FRoot)) != 0) {
            std::optional<RegRoot> root = RootOf(take(FRoot), rule.RootText);
            if (!root)
                return "unknown root " + rule.RootText;
            rule.Root = *root;
            rule.Path = take(FPath);
            if (std::optional<std::string> bad = CheckKeyPath("path", rule.Path))
                return bad;
            const std::string steps = st.Values[FSteps] ? take(FSteps) : "1";
            bool known = false;
            for (const auto& [word, value] : StepWords)
                if (steps == word) {
                    rule.Steps = value;
                    known = true;
                }
            if (!known)
                return "unknown steps " + steps;
            if (rule.Steps == RuleSteps::OneIfParentOpens &&
                rule.Path.find('\\') == std::string::npos)
                return std::string("steps if-parent-opens needs a path with a parent");
        }
        rule.Item = rule.Kind == RuleKind::SubKey ? rule.Path + "\\" + rule.Name : rule.Path;
        if (st.Values[FItem]) {
            std::string item = take(FItem);
            if (std::optional<std::string> bad = CheckKeyPath("item", item))
                return bad;
            if (!SameTextAscii(item, rule.Item))
                return "field item is not path\\name (" + rule.Item + ")";
            rule.Item = std::move(item);
        }
        if (rule.Kind == RuleKind::DefaultText) {
            rule.Text = take(FText);
            if (std::optional<std::string> bad = CheckText("text", rule.Text))
                return bad;
        }
        if (rule.Kind == RuleKind::UserId) {
            rule.Text = take(FFrom);
            if (std::optional<std::string> bad = CheckKeyPath("from", rule.Text))
                return bad;
        }
        for (auto [field, target] : {std::pair{FLine, &rule.Line}, std::pair{FLabel, &rule.Label},
                                     std::pair{FSays, &rule.Label}}) {
            if (!st.Values[field])
                continue;
            *target = take(field);
            if (std::optional<std::string> bad = CheckText(FieldNames[field], *target))
                return bad;
        }
        if (st.Values[FRecord]) {
            const std::string record = take(FRecord);
            if (record != "yes" && record != "no")
                return "field record is yes or no, not " + record;
            rule.Recorded = record == "yes";
        }
        return std::nullopt;
    }

    std::string_view fileName_;
    const Catalogue* addedTo_;
    CatalogueReading reading_;
    std::unordered_set<std::string> ids_;
    std::unordered_set<std::string> givenIds_;               // addedTo's
    std::unordered_map<std::string, std::uint8_t> families_; // by id, into Families
    bool headerSeen_ = false;
    bool stopped_ = false;
};

} // namespace

CatalogueReading ReadCatalogue(std::string_view text, std::string_view fileName,
                               const Catalogue* addedTo) {
    return Reader(fileName, addedTo).Read(text);
}

std::string_view RuleKindWord(RuleKind kind) {
    for (const KindFields& known : Kinds)
        if (known.Kind == kind)
            return known.Word;
    return {};
}

} // namespace quorvex
