#include "commandline/CatalogueCommands.h"

#include "engine/rules/BuiltinCatalogue.h"

#include <map>

namespace quorvex {

namespace {

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "Site rules, version 3 (site.rules): 5 rules, 1 new family." then a line
// for each family it defines or adds to: "  Clicky (clicky, new): process 1, file 2".
std::string Summary(const CombinedCatalogue& rules, const std::string& path) {
    const Catalogue& builtin = BuiltinCatalogue();
    const Catalogue& combined = rules.Rules();
    const std::size_t families = combined.Families.size() - builtin.Families.size();
    std::map<std::size_t, std::map<RuleKind, std::size_t>> counts; // by family, by kind
    for (std::size_t i = builtin.Families.size(); i < combined.Families.size(); ++i)
        counts[i]; // a new family is listed even without rules
    for (std::size_t i = builtin.Rules.size(); i < combined.Rules.size(); ++i)
        ++counts[combined.Rules[i].Family][combined.Rules[i].Kind];
    const AddedCatalogue& added = rules.Added().back();
    std::string text =
        added.Name + ", version " + added.Version + " (" + path +
        "): " + Counted(combined.Rules.size() - builtin.Rules.size(), "rule", "rules") + ", " +
        Counted(families, "new family", "new families") + ".\r\n";
    for (const auto& [family, kinds] : counts) {
        const RuleFamily& named = combined.Families[family];
        text += "  " + named.Name + " (" + named.Id +
                (family >= builtin.Families.size() ? ", new" : "") + "):";
        if (kinds.empty())
            text += " no rules";
        const char* separator = " ";
        for (const auto& [kind, count] : kinds) { // in the kinds' order
            text += separator + std::string(RuleKindWord(kind)) + " " + std::to_string(count);
            separator = ", ";
        }
        text += "\r\n";
    }
    return text;
}

// A catalogue's lines on standard error, the sentence that ends them after
// the program's prefix.
void Say(const std::vector<std::string>& lines, std::string_view refusalPrefix, Console& console) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        console.Err((i + 1 == lines.size() ? std::string(refusalPrefix) : std::string()) +
                    lines[i] + "\r\n");
}

} // namespace

int CheckRulesTo(const std::string& path, const CatalogueFile& file, std::string_view refusalPrefix,
                 Console& console) {
    CombinedCatalogue rules;
    if (const std::vector<std::string> said = rules.AddFile(path, file); !said.empty()) {
        Say(said, refusalPrefix, console);
        return ExitFailure;
    }
    console.Out(Summary(rules, path));
    return ExitNothingFound;
}

bool AddCatalogues(CombinedCatalogue& rules, const std::vector<FoundCatalogue>& catalogues,
                   std::string_view refusalPrefix, Console& console) {
    for (const FoundCatalogue& catalogue : catalogues)
        if (const std::vector<std::string> said = rules.AddFile(catalogue.Path, catalogue.File);
            !said.empty()) {
            Say(said, refusalPrefix, console);
            console.Err(std::string(refusalPrefix) + "Nothing was scanned.\r\n");
            return false;
        }
    return true;
}

} // namespace quorvex
