/*
 * Starts from the built-in catalogue and grows it in place: each text is read against what is
 * already combined and merged only when the reading has no errors, so a refusal leaves both
 * members as they were.
 */
#include "engine/rules/CombinedCatalogue.h"

#include "engine/rules/BuiltinCatalogue.h"

#include <iterator>

namespace quorvex {

CombinedCatalogue::CombinedCatalogue() : combined_(BuiltinCatalogue()) {}

std::vector<std::string> CombinedCatalogue::Add(std::string_view text, std::string_view fileName) {
    CatalogueReading reading = ReadCatalogue(text, fileName, &combined_);
    if (!reading.Errors.empty())
        return std::move(reading.Errors);
    Catalogue& read = reading.Read;
    // Replaced, while the rules are appended: the reading's family list must already hold the
    // earlier families, or they would be lost here.
    combined_.Families = std::move(read.Families);
    combined_.Rules.insert(combined_.Rules.end(), std::make_move_iterator(read.Rules.begin()),
                           std::make_move_iterator(read.Rules.end()));
    added_.push_back({std::move(read.Name), std::move(read.Version)});
    return {};
}

std::vector<std::string> CombinedCatalogue::AddFile(const std::string& path,
                                                    const CatalogueFile& file) {
    if (!file.Text)
        return {file.Refusal};
    std::vector<std::string> errors = Add(*file.Text, path);
    if (!errors.empty())
        errors.push_back("The catalogue " + path + " is refused whole: nothing of it is used.");
    return errors;
}

} // namespace quorvex
