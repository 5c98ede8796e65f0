#pragma once
// The rules a scan applies: the built-in catalogue, then each catalogue an
// administrator adds (new families, or more rules for those there), each
// taken whole or not at all.
#include "engine/rules/Catalogue.h"
#include "engine/rules/CatalogueFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// An added catalogue as the log names it.
struct AddedCatalogue {
    std::string Name;
    std::string Version;
};

class CombinedCatalogue {
  public:
    CombinedCatalogue(); // the built-in rules alone

    // Reads a catalogue and adds its families and rules after those there;
    // or, when it has any error (its own, a rule id already there, a family
    // there defined otherwise), adds nothing and gives each as FILE:LINE:
    // reason. Rules are added before the scan's index of them is made.
    std::vector<std::string> Add(std::string_view text, std::string_view fileName);
    // A file as read, added: nothing when done, else the lines to say: why
    // it could not be read or is not trusted; or its errors, then that it is
    // refused whole. The last line is always a sentence of its own.
    std::vector<std::string> AddFile(const std::string& path, const CatalogueFile& file);

    // The families of every catalogue and the rules in their order; the
    // built-in catalogue's name and version.
    const Catalogue& Rules() const { return combined_; }
    const std::vector<AddedCatalogue>& Added() const { return added_; }

  private:
    Catalogue combined_;
    std::vector<AddedCatalogue> added_;
};

} // namespace quorvex
