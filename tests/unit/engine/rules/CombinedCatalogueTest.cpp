// Administrators' catalogues added to the built-in one: new families, more
// rules for the four, and a catalogue that clashes with what is there
// refused whole, with the line that clashes.
#include "engine/rules/CombinedCatalogue.h"
#include "engine/rules/BuiltinCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvex {
namespace {

using Errors = std::vector<std::string>;

// Finds a rule by its exact id, or gives null when there is none. The pointer goes into the
// catalogue's own vector, so it holds only while that catalogue lives and gains no rules.
const Rule* RuleWithId(const Catalogue& catalogue, std::string_view id) {
    for (const Rule& rule : catalogue.Rules)
        if (rule.Id == id)
            return &rule;
    return nullptr;
}

TEST(CombinedCatalogue, AddsNewFamiliesAndMoreRulesForTheBuiltInOnesAfterTheBuiltInRules) {
    CombinedCatalogue rules;
    // Taken as a count instead of a fixed number, so the test survives new built-in rules. It is
    // also the index at which the first added rule must stand.
    const std::size_t builtinRules = BuiltinCatalogue().Rules.size();
    // The cydoor rule uses a built-in family without declaring it, while timesink is declared
    // again with the same name; both are accepted.
    EXPECT_EQ(rules.Add("catalogue name=\"Site rules\" version=3\n"
                        "family clicky name=Clicky\n"
                        "family timesink name=TimeSink\n" // the same again says nothing new
                        "file site.clicky family=clicky name=clicky.dll label=\"Clicky:\"\n"
                        "file site.tsad2 family=timesink name=tsad2.dll label=\"TimeSink:\"\n"
                        "process site.cydoor family=cydoor name=cd_new.exe\n",
                        "site.rules"),
              Errors{});
    // Clicky isn't declared here: a family brought in by an earlier catalogue can be used by a
    // later one.
    EXPECT_EQ(rules.Add("catalogue name=Second version=1\n"
                        "file second.clicky family=clicky name=clicky2.dll label=\"Clicky:\"\n",
                        "second.rules"),
              Errors{});
    const Catalogue& combined = rules.Rules();
    EXPECT_EQ(combined.Name, BuiltinCatalogue().Name);
    // Only Clicky is new. The repeated timesink must not make a second entry, or the count would
    // be two higher.
    ASSERT_EQ(combined.Families.size(), BuiltinCatalogue().Families.size() + 1);
    EXPECT_EQ(combined.Families.back().Name, "Clicky");
    // Three rules from the first catalogue and one from the second.
    ASSERT_EQ(combined.Rules.size(), builtinRules + 4);
    EXPECT_EQ(combined.Rules[builtinRules].Id, "site.clicky");
    for (auto [id, family] : {std::pair{"site.clicky", "Clicky"},
                              {"site.tsad2", "TimeSink"},
                              {"site.cydoor", "Cydoor"},
                              {"second.clicky", "Clicky"},
                              {"p.timesink.tsadbot", "TimeSink"}}) {
        SCOPED_TRACE(id);
        const Rule* rule = RuleWithId(combined, id);
        ASSERT_NE(rule, nullptr);
        // Family is an index into the combined list of families, so an added rule's index must fit
        // that list and not the one of its own text. Looking up the name would show an index left
        // unadjusted.
        EXPECT_EQ(combined.Families[rule->Family].Name, family);
    }
    ASSERT_EQ(rules.Added().size(), 2u);
    EXPECT_EQ(rules.Added()[0].Name, "Site rules");
    EXPECT_EQ(rules.Added()[0].Version, "3");
    EXPECT_EQ(rules.Added()[1].Name, "Second");
}

TEST(CombinedCatalogue, ACatalogueThatClashesWithWhatIsThereIsRefusedWholeByItsLine) {
    const std::string head = "catalogue name=Site version=1\n"
                             "family clicky name=Clicky\n"
                             "file site.good family=clicky name=clicky.dll label=\"Clicky:\"\n";
    // The clashes are with a built-in rule, with a rule added before, with a family's id or its
    // name, and within the text itself. Declaring clicky twice in one text is an error even with
    // the same name, unlike repeating a family from an earlier catalogue.
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {"process p.timesink.tsadbot family=clicky name=clicky.exe",
         "site.rules:4: duplicate id p.timesink.tsadbot (a rule of a catalogue read before)"},
        {"file first.one family=clicky name=again.dll label=x",
         "site.rules:4: duplicate id first.one (a rule of a catalogue read before)"},
        {"family aureate name=Radiate", "site.rules:4: family aureate is already named Aureate"},
        {"family radiate name=Aureate",
         "site.rules:4: family name Aureate is already the family aureate"},
        {"family clicky name=Clicky", "site.rules:4: duplicate family clicky"},
        {"file site.other family=first name=x.dll label=x", "site.rules:4: unknown family first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh set for each case, with First added so that first.one exists to clash with.
        CombinedCatalogue rules;
        ASSERT_EQ(rules.Add("catalogue name=First version=1\n"
                            "file first.one family=cydoor name=one.dll label=x\n",
                            "first.rules"),
                  Errors{});
        // A copy, not a reference: a reference would follow the change it is meant to detect.
        const Catalogue before = rules.Rules();
        EXPECT_EQ(rules.Add(head + c.line + "\n", "site.rules"), Errors{c.error});
        EXPECT_EQ(rules.Rules().Rules.size(), before.Rules.size());
        EXPECT_EQ(rules.Rules().Families.size(), before.Families.size());
        EXPECT_EQ(RuleWithId(rules.Rules(), "site.good"), nullptr);
        // Just First is listed; the refused catalogue leaves no trace here either.
        EXPECT_EQ(rules.Added().size(), 1u);
    }
}

} // namespace
} // namespace quorvex
