#pragma once
// A catalogue file as a program read it: its text, or why it is not used,
// the whole message.
#include <optional>
#include <string>

namespace quorvex {

struct CatalogueFile {
    std::optional<std::string> Text;
    std::string Refusal; // when there is no text
};

// One of the catalogues found in a folder, by its path.
struct FoundCatalogue {
    std::string Path;
    CatalogueFile File;
};

} // namespace quorvex
