#pragma once
// A catalogue made ready for the scan: its rules by the stage that applies
// them, and the names the walk and the memory stage look up by hash, so a
// stage's cost grows with what it reads, not with rules times entries.
#include "engine/core/SystemServices.h"
#include "engine/rules/Catalogue.h"
#include "engine/rules/CatalogueLimits.h"
#include "engine/rules/CombinedCatalogue.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvex {

// ASCII letters compared without case, as the scan compares names.
struct AsciiCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};
struct AsciiCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
template <typename T>
using AsciiCaseMap = std::unordered_map<std::string, T, AsciiCaseHash, AsciiCaseEqual>;

// Whether a name may be one of a set, by its length and its first letter,
// then by a bit of its hash: the walk asks for every entry of the drive,
// and most fail here, before a hash table is searched. A large catalogue
// has names of every length and letter, which only the hash tells apart.
class NameFilter {
  public:
    void Add(std::string_view name);
    bool MayHold(std::string_view name) const;

  private:
    static constexpr std::size_t HashBits = std::size_t{1} << 17; // few false hits at 10,000

    std::array<std::uint64_t, MaxNameBytes + 1> firstBytes_{}; // bit: upper-case byte % 64
    std::vector<std::uint64_t> hashBits_ = std::vector<std::uint64_t>(HashBits / 64);
};

// Indexes into ScanRules::KnownFiles, ascending.
using KnownFileRows = std::vector<std::uint32_t>;

class ScanRules {
  public:
    explicit ScanRules(const Catalogue& catalogue);
    // The combined rules, which must not change while this lives.
    explicit ScanRules(const CombinedCatalogue& rules);
    ScanRules(const ScanRules&) = delete;
    ScanRules& operator=(const ScanRules&) = delete;

    const Catalogue& Source() const { return catalogue_; }
    // The catalogues added to the built-in one, which the log names.
    const std::vector<AddedCatalogue>& Added() const { return added_; }
    const std::string& FamilyName(const Rule& rule) const;

    // The first process rule naming the executable's file name.
    const Rule* ProcessNamed(std::string_view fileName) const;
    // The registry stage's rules in order, a group kind (the class sweep,
    // the shared-DLL counters) once, where its first rule stands.
    const std::vector<const Rule*>& RegistryOrder() const { return registryOrder_; }
    const std::vector<const Rule*>& ClassModules() const { return classModules_; }
    const std::vector<const Rule*>& SharedDlls() const { return sharedDlls_; }
    const std::vector<const Rule*>& WindowsFolders() const { return windowsFolders_; }
    // Known files in catalogue order: a folder's hits are reported so.
    const std::vector<const Rule*>& KnownFiles() const { return knownFiles_; }
    // The rows whose name equals the entry's long or short name, letter case
    // aside as Windows compares names.
    KnownFileRows MatchKnownFiles(const FindData& entry) const;
    // The cache-folder rule of a folder's name, ASCII letter case aside.
    const Rule* CacheFolderNamed(std::string_view name) const;

  private:
    void AddRowsNamed(std::string_view name, KnownFileRows& rows) const;

    const Catalogue& catalogue_;
    std::vector<AddedCatalogue> added_;
    AsciiCaseMap<const Rule*> processes_;
    std::vector<const Rule*> registryOrder_;
    std::vector<const Rule*> classModules_;
    std::vector<const Rule*> sharedDlls_;
    std::vector<const Rule*> windowsFolders_;
    std::vector<const Rule*> knownFiles_;
    AsciiCaseMap<KnownFileRows> knownFileRows_;
    NameFilter knownFileNames_;
    AsciiCaseMap<const Rule*> cacheFolders_;
    NameFilter cacheFolderNames_;
};

// The built-in catalogue, made ready once.
const ScanRules& BuiltinScanRules();

} // namespace quorvex
