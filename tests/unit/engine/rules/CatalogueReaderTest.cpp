// The catalogue reader: what a good catalogue gives, each malformed line
// refused with FILE:LINE: reason and the whole catalogue with it, the
// limits, and the places no rule may name.
#include "engine/rules/Catalogue.h"
#include "engine/rules/CatalogueLimits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvex {
namespace {

const std::string Head = "catalogue name=Test version=2\n"
                         "family made name=MadeUp\n";

// Keeps only the errors of a reading, for tests that don't look at the catalogue itself. The
// second argument is just the label that comes back in front of each error; the text is passed in
// memory and no such file is opened.
std::vector<std::string> Errors(const std::string& text) {
    return ReadCatalogue(text, "site.rules").Errors;
}

// One rule per line, so the indices below follow the order of the text: 0 is the process, 1 the
// key, 2 the sub-key, 3 the value, 4 the default text, 5 the class module, 7 the Windows folder
// and 9 the cache folder. A rule inserted in the middle moves the later ones.
TEST(CatalogueReader, ReadsEveryKindWithItsFields) {
    // A comment and a blank line stand before the header, which must still count as coming first.
    // Line ends are mixed on purpose of coverage: some lines end in \r\n and others in \n, and a
    // carriage return left on the process line would end up in its unquoted name.
    const std::string text = "# a comment\n"
                             "\n" +
                             Head +
                             "  # indented comment\r\n"
                             "process m.p family=made name=madeup.exe\r\n"
                             "key m.k family=made root=HKLM path=\"Software\\Made Up\"\n"
                             "subkey m.s family=made root=HKEY_Classes_root path=software "
                             "name=MadeUp item=\"Software\\MadeUp\" steps=if-found\n"
                             "value m.v family=made root=HKCU path=\"Software\\Microsoft\\Windows"
                             "\\CurrentVersion\\Run\" name=\"Made \"\"Up\"\"\" steps=if-opened\n"
                             "default-text m.d family=made root=HKCR path=\"Made\\CLSID\" "
                             "text={0} steps=if-parent-opens line=\"MadeUp:start\"\n"
                             "class-module m.c family=made name=MADEUP.DLL says=madeup.dll "
                             "record=no\n"
                             "shared-dll m.sd family=made name=madeup.dll\n"
                             "windows-folder m.w family=made name=madecache label=\"Cache at \"\n"
                             "file m.f family=made name=MadeUp.dll label=\"MadeUp file:\"\n"
                             "cache-folder m.cf family=made name=MADEUP label=\"cache:\"\n";
    CatalogueReading reading = ReadCatalogue(text, "site.rules");
    // Comparing with an empty vector, rather than asking for empty(), makes a failure print the
    // errors themselves. It has to be an ASSERT, because a refused catalogue has no rules and the
    // indexing below would run past the end.
    ASSERT_EQ(reading.Errors, std::vector<std::string>{});
    const Catalogue& c = reading.Read;
    EXPECT_EQ(c.Name, "Test");
    EXPECT_EQ(c.Version, "2");
    ASSERT_EQ(c.Families.size(), 1u);
    EXPECT_EQ(c.Families[0].Name, "MadeUp");
    ASSERT_EQ(c.Rules.size(), 10u);
    // The short root HKLM is spelled out in RootText, while a root already written long, as in the
    // next rule, keeps the letters it was given.
    EXPECT_EQ(c.Rules[1].RootText, "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(c.Rules[1].Path, "Software\\Made Up");
    EXPECT_EQ(c.Rules[1].Steps, RuleSteps::One); // unless given
    EXPECT_EQ(c.Rules[2].RootText, "HKEY_Classes_root");
    // The root is recognised whatever its case: HKEY_Classes_root still resolves to ClassesRoot,
    // although its text is left as written.
    EXPECT_EQ(c.Rules[2].Root, RegRoot::ClassesRoot);
    EXPECT_EQ(c.Rules[2].Item, "Software\\MadeUp");
    // Inside quotes a doubled quote stands for one, so the text "Made ""Up""" gives Made "Up" and
    // its last quote closes the field.
    EXPECT_EQ(c.Rules[3].Name, "Made \"Up\"");
    // The value rule gives no item, so the reader fills it with the key path. The sub-key rule
    // above writes its item out, and there it is the path joined to the name.
    EXPECT_EQ(c.Rules[3].Item, c.Rules[3].Path);
    EXPECT_EQ(c.Rules[4].Steps, RuleSteps::OneIfParentOpens);
    EXPECT_EQ(c.Rules[4].Line, "MadeUp:start");
    EXPECT_FALSE(c.Rules[5].Recorded);
    // A class module has no label field; what it gives as says= lands in Label.
    EXPECT_EQ(c.Rules[5].Label, "madeup.dll");
    // The space at the end lies inside the quotes and must survive, since the label is a prefix to
    // which something is joined.
    EXPECT_EQ(c.Rules[7].Label, "Cache at ");
    EXPECT_EQ(c.Rules[9].Kind, RuleKind::CacheFolder);
}

// Ties the documentation to the reader: an example in the docs that no longer parses, or that
// gains or loses a rule, fails here. Change the count below together with the example.
TEST(CatalogueReader, TheWorkedExampleOfTheDocsReadsWhole) {
    // The directory is a macro that expands to a string literal, joined to the file name by the
    // compiler. Should the file not open, the text stays empty and the section check below fails,
    // so no separate check is needed.
    std::ifstream file(QUORVEX_DOCS_DIR "/rules.md");
    std::stringstream doc;
    doc << file.rdbuf();
    const std::string text = doc.str();
    const std::size_t section = text.find("## A worked example");
    ASSERT_NE(section, std::string::npos);
    // The search starts at the section heading, so code blocks earlier in the document are passed
    // over. Adding 4 skips the three backticks and the newline, leaving the position on the first
    // character of the example. The opening fence must be bare: with a language word after it,
    // this search would run on to the closing fence instead.
    const std::size_t open = text.find("```\n", section) + 4;
    const std::size_t close = text.find("```", open);
    CatalogueReading reading = ReadCatalogue(text.substr(open, close - open), "rules.md");
    EXPECT_EQ(reading.Errors, std::vector<std::string>{});
    EXPECT_EQ(reading.Read.Rules.size(), 5u);
}

// Each case holds a single mistake in a line that is otherwise meant to be good, so that the one
// reason expected is the only one there is. The lengths sit just over the limits: an id of 65
// bytes against 64, a name of 256 against 255, and 4100 letters plus their fields against a line
// of 4096.
TEST(CatalogueReader, EachMalformedLineGivesItsFileLineAndReason) {
    struct Case {
        // Names the case in the trace only; the reader never sees it.
        const char* What;
        // Written with C++ escapes on top of the catalogue's own quoting. The path "Software\\\"
        // in the source reaches the reader as Software followed by one backslash and a closing
        // quote: a backslash escapes nothing in a catalogue, so the quote ends the field and the
        // path has an empty last part.
        std::string Line; // line 3, after the header and the family
        // The text after "site.rules:3: ", compared in full, so rewording a message in the reader
        // means changing it here too. The three UTF-8 cases share one reason: C3 28 lacks its
        // continuation byte, C0 AE is a dot in two bytes where one does, and ED A0 80 encodes the
        // surrogate D800.
        std::string Reason;
    } cases[] = {
        {"unknown kind", "registry m.1 family=made", "unknown kind registry"},
        {"missing id", "process family=made name=a.exe", "missing id"},
        {"id with a space character's neighbour", "process m/1 family=made name=a.exe",
         "id \"m/1\" holds a character ids cannot"},
        {"over-long id", "process " + std::string(65, 'i') + " family=made name=a.exe",
         "id longer than 64 bytes"},
        {"missing field", "process m.1 family=made", "missing field name"},
        {"field of another kind", "process m.1 family=made name=a.exe steps=1",
         "process takes no field steps"},
        {"unknown field", "process m.1 family=made name=a.exe colour=red", "unknown field colour"},
        {"field twice", "process m.1 family=made name=a.exe name=b.exe", "field name given twice"},
        {"not name=value", "process m.1 family=made a.exe", "\"a.exe\" is not name=value"},
        {"unterminated quotes", "process m.1 family=made name=\"a.exe",
         "field name: unterminated quotes"},
        {"text after quotes", "process m.1 family=made name=\"a\"b",
         "field name: text after the closing quote"},
        {"unknown family", "process m.1 family=other name=a.exe", "unknown family other"},
        {"over-long name", "file m.1 family=made name=" + std::string(256, 'n') + " label=x",
         "field name longer than 255 bytes"},
        {"a path for a file name", "file m.1 family=made name=\"C:\\a.dll\" label=x",
         "field name is not a file name (it holds \\ / : * ? \" < > | or a control character)"},
        {"a name ending in a dot", "file m.1 family=made name=a. label=x",
         "field name is not a file name (it ends in a dot or a space)"},
        {"key path with an empty part",
         "key m.1 family=made root=HKLM path=\"Software\\\\Made\" "
         "steps=1",
         "field path is not a key path (an empty part)"},
        {"key path ending in a backslash",
         "key m.1 family=made root=HKLM path=\"Software\\\" "
         "steps=1",
         "field path is not a key path (an empty part)"},
        {"sub-key name with a backslash",
         "subkey m.1 family=made root=HKLM path=Software name=\"a\\b\" steps=1",
         "field name is not one key name (it holds \\)"},
        {"item not the key",
         "subkey m.1 family=made root=HKLM path=Software name=Made "
         "item=\"Software\\Other\" steps=1",
         "field item is not path\\name (Software\\Made)"},
        {"unknown root", "key m.1 family=made root=HKCC path=Software\\Made steps=1",
         "unknown root HKCC"},
        {"unknown steps", "key m.1 family=made root=HKLM path=Software\\Made steps=3",
         "unknown steps 3"},
        {"if-parent-opens without a parent",
         "default-text m.1 family=made root=HKCR path=Made text=x steps=if-parent-opens",
         "steps if-parent-opens needs a path with a parent"},
        {"record neither yes nor no",
         "class-module m.1 family=made name=A.DLL says=a.dll record=maybe",
         "field record is yes or no, not maybe"},
        {"control character", "file m.1 family=made name=a.dll label=\"a\tb\"",
         "field label holds a control character"},
        {"not UTF-8", "file m.1 family=made name=\xC3\x28.dll label=x", "text that is not UTF-8"},
        {"overlong UTF-8", "file m.1 family=made name=\xC0\xAE.dll label=x",
         "text that is not UTF-8"},
        {"UTF-8 of a surrogate", "file m.1 family=made name=\xED\xA0\x80.dll label=x",
         "text that is not UTF-8"},
        {"a second header", "catalogue name=Again version=1", "a second catalogue header"},
        {"a family twice", "family made name=Again", "duplicate family made"},
        {"over-long line",
         "file m.1 family=made name=a.dll label=\"" + std::string(4100, 'l') + "\"",
         "line longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        CatalogueReading reading = ReadCatalogue(Head + c.Line + "\n", "site.rules");
        // The whole vector is compared, so a bad line must give one error and no follow-up ones.
        EXPECT_EQ(reading.Errors, std::vector<std::string>{"site.rules:3: " + c.Reason});
        EXPECT_TRUE(reading.Read.Rules.empty());
        // The family line of the head was good, yet it must be gone too: a reading with errors
        // hands back nothing that a caller could use by mistake.
        EXPECT_TRUE(reading.Read.Families.empty());
    }
}

TEST(CatalogueReader, OneBadLineRefusesTheWholeCatalogueAndEveryBadLineIsNamed) {
    CatalogueReading reading = ReadCatalogue(Head + "process m.1 family=made name=a.exe\n"
                                                    "process m.1 family=made name=b.exe\n"
                                                    "process m.2 family=made name=c.exe\n"
                                                    "proces m.3 family=made name=d.exe\n",
                                             "site.rules");
    EXPECT_EQ(reading.Errors, (std::vector<std::string>{"site.rules:4: duplicate id m.1",
                                                        "site.rules:6: unknown kind proces"}));
    EXPECT_TRUE(reading.Read.Rules.empty());
    // The name from the good header is dropped as well, not just the rules.
    EXPECT_EQ(reading.Read.Name, "");
}

TEST(CatalogueReader, TheHeaderComesFirstAndIsWhole) {
    // Two errors for one line: the family is refused for standing before a header, and at the end
    // the text turns out to have had none.
    EXPECT_EQ(Errors("family made name=MadeUp\n"),
              (std::vector<std::string>{"site.rules:1: the catalogue header must come first",
                                        "site.rules:1: no catalogue header (catalogue name=... "
                                        "version=...)"}));
    // A header that is there but incomplete gives its own error alone, without the complaint that
    // there is no header.
    EXPECT_EQ(Errors("catalogue name=Test\n"),
              std::vector<std::string>{"site.rules:1: missing field version"});
    EXPECT_EQ(Errors(""),
              std::vector<std::string>{
                  "site.rules:1: no catalogue header (catalogue name=... version=...)"});
}

TEST(CatalogueReader, LimitsAreRefusedWithTheirNumber) {
    std::string families = "catalogue name=Test version=1\n";
    for (std::size_t i = 0; i <= MaxFamilies; ++i)
        families += "family f" + std::to_string(i) + " name=F\n";
    EXPECT_EQ(Errors(families),
              std::vector<std::string>{"site.rules:" + std::to_string(MaxFamilies + 2) +
                                       ": more than 250 families"});

    // The header line and MaxLines empty ones make MaxLines + 1 lines. Blank lines hold no rule
    // but count towards the limit, and the error names the first line beyond it, 2000001.
    std::string lines = "catalogue name=Test version=1\n" + std::string(MaxLines, '\n');
    EXPECT_EQ(Errors(lines), std::vector<std::string>{"site.rules:" + std::to_string(MaxLines + 1) +
                                                      ": more than 2000000 lines"});

    std::string bad = Head;
    // Ten more bad lines than the limit, so that stopping early shows: without the stop there
    // would be 110 errors.
    for (std::size_t i = 0; i < MaxErrors + 10; ++i)
        bad += "nonsense\n";
    const std::vector<std::string> errors = Errors(bad);
    ASSERT_EQ(errors.size(), MaxErrors + 1);
    EXPECT_EQ(errors.back(), "site.rules:103: more than 100 errors; reading stopped");
}

// These lines are well formed and are turned down for what they name, which the "refused: " in
// front of the reason tells apart from a mistake in writing. The reason repeats the name as the
// rule spells it, so CSRSS.EXE stays in capitals although it is matched without regard to case.
TEST(CatalogueReader, RulesNamingWhatWindowsNeedsAreRefusedWithTheReason) {
    struct Case {
        // The keys cover the ways one place can be spelled: CurrentControlSet or a numbered set
        // such as ControlSet002, with or without Wow6432Node, and a user's classes under
        // HKCU\Software\Classes or HKU\<id>_Classes. A sub-key rule is judged by path and name
        // together: Microsoft\Windows NT with CurrentVersion is refused as the joined key.
        std::string Line;
        // Follows the "refused: " that the loop adds. Keys are shown with the short root, HKLM or
        // HKCR, unlike RootText. Value rules have a wording of their own, because there the key
        // stays and it is its values that matter.
        std::string Reason;
    } cases[] = {
        {"process m.1 family=made name=lsass.exe", "lsass.exe is a process Windows cannot run "
                                                   "without"},
        {"process m.1 family=made name=CSRSS.EXE", "CSRSS.EXE is a process Windows cannot run "
                                                   "without"},
        {"process m.1 family=made name=winlogon.exe", "winlogon.exe is a process Windows cannot "
                                                      "run without"},
        {"process m.1 family=made name=smss.exe", "smss.exe is a process Windows cannot run "
                                                  "without"},
        {"process m.1 family=made name=services.exe", "services.exe is a process Windows cannot "
                                                      "run without"},
        {"process m.1 family=made name=Explorer.exe", "Explorer.exe is a process Windows cannot "
                                                      "run without"},
        {"process m.1 family=made name=svchost.exe", "svchost.exe is a process Windows cannot run "
                                                     "without"},
        {"process m.1 family=made name=quorvex.exe", "quorvex.exe is a process Windows cannot run "
                                                     "without"},
        {"file m.1 family=made name=kernel32.dll label=x", "kernel32.dll is a file Windows needs"},
        {"file m.1 family=made name=NTLDR label=x", "NTLDR is a file Windows needs"},
        // As Windows compares names: long s is S.
        {"file m.1 family=made name=\"\xC5\xBFhell32.dll\" label=x",
         "\xC5\xBFhell32.dll is a file Windows needs"},
        {"file m.1 family=made name=winlogon.exe label=x",
         "winlogon.exe is the file of a process Windows needs"},
        {"class-module m.1 family=made name=SHELL32.DLL says=x",
         "SHELL32.DLL is a file Windows needs"},
        {"shared-dll m.1 family=made name=ntdll.dll", "ntdll.dll is a file Windows needs"},
        {"cache-folder m.1 family=made name=WINDOWS label=x",
         "WINDOWS is a folder Windows keeps its own in"},
        {"cache-folder m.1 family=made name=\"Program Files\" label=x",
         "Program Files is a folder Windows keeps its own in"},
        {"cache-folder m.1 family=made name=\"Documents and Settings\" label=x",
         "Documents and Settings is a folder Windows keeps its own in"},
        {"cache-folder m.1 family=made name=Users label=x",
         "Users is a folder Windows keeps its own in"},
        {"windows-folder m.1 family=made name=system32 label=x",
         "system32 is a folder Windows keeps its own in"},
        {"key m.1 family=made root=HKLM path=SYSTEM steps=1",
         "HKLM\\SYSTEM is, or holds, a key Windows needs to start or to log on"},
        {"key m.1 family=made root=HKLM path=SOFTWARE steps=1",
         "HKLM\\SOFTWARE is, or holds, a key Windows needs to start or to log on"},
        {"key m.1 family=made root=HKLM path=\"Software\\Classes\" steps=1",
         "HKLM\\Software\\Classes is, or holds, a key Windows needs to start or to log on"},
        {"key m.1 family=made root=HKLM path=\"SYSTEM\\CurrentControlSet\\Services\" steps=1",
         "HKLM\\SYSTEM\\CurrentControlSet\\Services is, or holds, a key Windows needs to start "
         "or to log on"},
        {"key m.1 family=made root=HKLM path=\"SYSTEM\\ControlSet002\\Control\" steps=1",
         "HKLM\\SYSTEM\\ControlSet002\\Control is, or holds, a key Windows needs to start or to "
         "log on"},
        {"key m.1 family=made root=HKLM path=\"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
         "\\Winlogon\" steps=1",
         "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon is, or holds, a key "
         "Windows needs to start or to log on"},
        {"key m.1 family=made root=HKLM path=\"SOFTWARE\\Wow6432Node\\Microsoft\\Windows"
         "\\CurrentVersion\\Run\" steps=1",
         "HKLM\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run is, or holds, a "
         "key Windows needs to start or to log on"},
        {"subkey m.1 family=made root=HKLM path=\"SOFTWARE\\Microsoft\\Windows NT\" "
         "name=CurrentVersion steps=1",
         "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion is, or holds, a key Windows "
         "needs to start or to log on"},
        {"key m.1 family=made root=HKCR path=CLSID steps=1",
         "HKCR\\CLSID is, or holds, a key Windows needs to start or to log on"},
        {"key m.1 family=made root=HKCR path=exefile steps=1",
         "HKCR\\exefile is, or holds, a key Windows needs to start or to log on"},
        {"key m.1 family=made root=HKCU path=\"Software\\Classes\\Interface\" steps=1",
         "HKCU\\Software\\Classes\\Interface is, or holds, a key Windows needs to start or to "
         "log on"},
        {"key m.1 family=made root=HKCU path=Environment steps=1",
         "HKCU\\Environment is, or holds, a key Windows needs to start or to log on"},
        {"key m.1 family=made root=HKU path=.DEFAULT steps=1",
         "HKU\\.DEFAULT is the root of a user's registry"},
        {"key m.1 family=made root=HKU path=\"S-1-5-21-1\\Software\\Microsoft\\Windows"
         "\\CurrentVersion\\Run\" steps=1",
         "HKU\\S-1-5-21-1\\Software\\Microsoft\\Windows\\CurrentVersion\\Run is, or holds, a key "
         "Windows needs to start or to log on"},
        {"key m.1 family=made root=HKU path=\"S-1-5-21-1_Classes\\CLSID\" steps=1",
         "HKU\\S-1-5-21-1_Classes\\CLSID is, or holds, a key Windows needs to start or to log on"},
        {"user-id m.1 family=made root=HKCU path=Software from=\"Software\\x\" name=id steps=1",
         "HKCU\\Software is, or holds, a key Windows needs to start or to log on"},
        {"value m.1 family=made root=HKLM path=\"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
         "\\Winlogon\" name=Shell steps=1",
         "the values of HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon are read "
         "by Windows to start or to log on"},
        {"value m.1 family=made root=HKLM path=\"SYSTEM\\ControlSet001\\Control\\Session "
         "Manager\" name=BootExecute steps=1",
         "the values of HKLM\\SYSTEM\\ControlSet001\\Control\\Session Manager are read by Windows "
         "to start or to log on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Errors(Head + c.Line + "\n"),
                  std::vector<std::string>{"site.rules:3: refused: " + c.Reason});
    }
}

// The counterpart of the test above, which keeps the refusals from spreading too far. A key may be
// closed to rules while what a family put in it is not: Services is refused, Services\madeup is
// accepted. Likewise the Run key can't be named as a key, but one value in it can.
TEST(CatalogueReader, PlacesBelowWhatWindowsNeedsAreTheFamiliesOwn) {
    // Each line is read as a catalogue of its own after the head, which is why all of them can use
    // the id m.1 without being duplicates.
    for (const char* line : {
             "key m.1 family=made root=HKLM path=\"SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
             "\\Uninstall\\MadeUp\" steps=1",
             "key m.1 family=made root=HKCR path=\"CLSID\\{00000000-0000-0000-0000-000000000001}\" "
             "steps=1",
             "value m.1 family=made root=HKLM path=\"SOFTWARE\\Microsoft\\Windows\\CurrentVersion"
             "\\Run\" name=MadeUp steps=1",
             "key m.1 family=made root=HKU path=\".DEFAULT\\Software\\MadeUp\" steps=1",
             "key m.1 family=made root=HKLM path=\"SYSTEM\\CurrentControlSet\\Services\\madeup\" "
             "steps=1",
             "cache-folder m.1 family=made name=MadeUpCache label=x",
             "file m.1 family=made name=madeup32.dll label=x",
         }) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Errors(Head + line + "\n"), std::vector<std::string>{});
    }
}

} // namespace
} // namespace quorvex
