/*
 * Indexes a rule catalogue once so that the scan stages can look rules up by name or walk them in
 * order. The constructor sorts the rules by kind into maps and lists; known-file and cache-folder
 * names also go into a NameFilter, which can turn a name down before the map is searched. The hash
 * and the equality must agree on ignoring ASCII case, or equal names could land in different
 * buckets.
 */
#include "engine/scan/ScanRules.h"

#include "engine/core/Text.h"
#include "engine/core/UnicodeCase.h"
#include "engine/rules/BuiltinCatalogue.h"

#include <algorithm>

namespace quorvex {

std::size_t AsciiCaseHash::operator()(std::string_view text) const {
    // FNV-1a in 64 bits, whatever the width of size_t (the i686 build's is 32).
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text)
        hash = (hash ^ static_cast<unsigned char>(UpperAscii(c))) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
}

bool AsciiCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return SameTextAscii(a, b);
}

namespace {

// The name must not be empty. "t" and "T" both give byte 84, and 84 % 64 sets bit 20.
std::uint64_t FirstByteBit(std::string_view name) {
    return std::uint64_t{1} << (static_cast<unsigned char>(UpperAscii(name[0])) % 64);
}

} // namespace

// Names of firstBytes_.size() bytes or more are left out here and turned down by MayHold, so a
// listed name must be shorter to be found.
void NameFilter::Add(std::string_view name) {
    if (name.empty() || name.size() >= firstBytes_.size())
        return;
    firstBytes_[name.size()] |= FirstByteBit(name);
    const std::size_t bit = AsciiCaseHash{}(name) % HashBits;
    hashBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

// False means the filter does not hold the name; true may be a chance match of the bits, so
// callers still search the map.
bool NameFilter::MayHold(std::string_view name) const {
    if (name.empty() || name.size() >= firstBytes_.size() ||
        (firstBytes_[name.size()] & FirstByteBit(name)) == 0)
        return false;
    const std::size_t bit = AsciiCaseHash{}(name) % HashBits;
    return (hashBits_[bit / 64] & (std::uint64_t{1} << (bit % 64))) != 0;
}

// The lists and maps keep pointers to the catalogue's rules, so those must neither move nor go
// away while this object is in use.
ScanRules::ScanRules(const Catalogue& catalogue) : catalogue_(catalogue) {
    for (const Rule& rule : catalogue.Rules) {
        switch (rule.Kind) {
        case RuleKind::Process:
            processes_.emplace(rule.Name, &rule); // the first of a name wins
            break;
        case RuleKind::Key:
        case RuleKind::SubKey:
        case RuleKind::Value:
        case RuleKind::DefaultText:
        case RuleKind::UserId:
            registryOrder_.push_back(&rule);
            break;
        case RuleKind::ClassModule:
            // Only the first rule of this kind takes a place in the order, and that place decides
            // when the sweep for the whole kind runs.
            if (classModules_.empty())
                registryOrder_.push_back(&rule);
            classModules_.push_back(&rule);
            break;
        case RuleKind::SharedDll:
            if (sharedDlls_.empty())
                registryOrder_.push_back(&rule);
            sharedDlls_.push_back(&rule);
            break;
        case RuleKind::WindowsFolder:
            windowsFolders_.push_back(&rule);
            break;
        case RuleKind::KnownFile: {
            // Windows compares names in upper case; the walk looks the
            // entry's name up so ("tſad.dll" is TSAD.DLL).
            const std::string upper = UnicodeUpper(rule.Name);
            // The row is the index the rule is about to get, so this must come before the
            // push_back below. Rules with the same name all keep their rows.
            knownFileRows_[upper].push_back(static_cast<std::uint32_t>(knownFiles_.size()));
            knownFileNames_.Add(upper);
            knownFiles_.push_back(&rule);
            break;
        }
        case RuleKind::CacheFolder:
            cacheFolders_.emplace(rule.Name, &rule);
            cacheFolderNames_.Add(rule.Name);
            break;
        }
    }
}

ScanRules::ScanRules(const CombinedCatalogue& rules) : ScanRules(rules.Rules()) {
    added_ = rules.Added();
}

const std::string& ScanRules::FamilyName(const Rule& rule) const {
    return catalogue_.Families[rule.Family].Name;
}

const Rule* ScanRules::ProcessNamed(std::string_view fileName) const {
    auto found = processes_.find(fileName);
    return found == processes_.end() ? nullptr : found->second;
}

void ScanRules::AddRowsNamed(std::string_view name, KnownFileRows& rows) const {
    if (!knownFileNames_.MayHold(name))
        return;
    auto found = knownFileRows_.find(name);
    if (found != knownFileRows_.end())
        rows.insert(rows.end(), found->second.begin(), found->second.end());
}

KnownFileRows ScanRules::MatchKnownFiles(const FindData& entry) const {
    KnownFileRows rows;
    for (const std::string* name : {&entry.Name, &entry.AlternateName}) {
        if (IsAsciiText(*name))
            AddRowsNamed(*name, rows);
        else
            AddRowsNamed(UnicodeUpper(*name), rows);
    }
    // A lookup by either name returns the entry once.
    if (rows.size() > 1) {
        // Sorted first because unique removes just neighbouring repeats: a rule matched by both
        // names gives {5, 5}, which becomes {5}.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return rows;
}

const Rule* ScanRules::CacheFolderNamed(std::string_view name) const {
    if (!cacheFolderNames_.MayHold(name))
        return nullptr;
    auto found = cacheFolders_.find(name);
    return found == cacheFolders_.end() ? nullptr : found->second;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const ScanRules& BuiltinScanRules() {
    static const ScanRules rules(BuiltinCatalogue());
    return rules;
}

} // namespace quorvex
