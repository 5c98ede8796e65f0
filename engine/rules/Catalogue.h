#pragma once
// A catalogue of detection rules: its header, its families and its rules,
// as the reader (CatalogueReader.cpp, whose opening gives the format) makes
// them. The kinds are the engine's; everything a kind is applied to is data.
#include "engine/core/RegistryRoots.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

enum class RuleKind : std::uint8_t {
    Process,       // a running process by its file name
    Key,           // a registry key that opens
    SubKey,        // a key that opens and holds the named sub-key
    Value,         // a key that opens and holds a value of that name
    DefaultText,   // a key whose default value is exactly the text
    UserId,        // a key whose finding also keeps the user id stored below it
    ClassModule,   // a class whose in-process server is this module of the system folder
    SharedDll,     // a shared-DLL counter of this module of the system folder
    WindowsFolder, // a folder of the Windows folder
    KnownFile,     // a file anywhere on the boot drive
    CacheFolder,   // a folder anywhere on the boot drive
};

// The progress steps a registry rule makes, whatever it finds.
enum class RuleSteps : std::uint8_t {
    None,
    One,
    Two,
    OneIfKeyOpens,
    OnePlusOneIfKeyOpens,
    OneIfFound,
    OneIfParentOpens, // the key's parent is opened first, then the key from it
};

struct RuleFamily {
    std::string Id;   // how rules name it
    std::string Name; // what findings, the log and the report print
};

struct Rule {
    std::string Id; // stable, unique in the catalogue
    RuleKind Kind = RuleKind::Process;
    std::uint8_t Family = 0; // index into Catalogue::Families
    std::string Name;        // the file, folder, module, sub-key or value name
    // Registry rules.
    RegRoot Root = RegRoot::LocalMachine;
    std::string RootText; // as findings record it
    std::string Path;     // the key tested, or opened for the other tests
    std::string Text;     // DefaultText: the expected text; UserId: the key holding the id
    std::string Item;     // the key path the finding records
    RuleSteps Steps = RuleSteps::None;
    std::string Line;     // the whole log line, where it does not follow from the finding
    std::string Label;    // starts the log line (ClassModule: the module name it says)
    bool Recorded = true; // ClassModule: false where the hit is only logged
};

struct Catalogue {
    std::string Name;
    std::string Version;
    std::vector<RuleFamily> Families;
    std::vector<Rule> Rules; // in the order they stand
};

// A catalogue read whole, or the reasons it is refused ("FILE:LINE:
// reason", one per line in error); a refused catalogue gives no rules.
struct CatalogueReading {
    Catalogue Read;
    std::vector<std::string> Errors;
};

// fileName only names the catalogue in the errors. A catalogue read to be
// added to another (addedTo) may name that one's families and must not
// repeat its rule ids, nor define one of its families otherwise; what it
// reads holds the other's families, then its own, and its own rules only.
CatalogueReading ReadCatalogue(std::string_view text, std::string_view fileName,
                               const Catalogue* addedTo = nullptr);

// A kind as a catalogue writes it ("process", "cache-folder").
std::string_view RuleKindWord(RuleKind kind);

} // namespace quorvex
