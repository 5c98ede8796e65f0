// The first half of the registry stage: the families' own keys, their
// autostart values, the Comet Cursor and Aureate class and program
// identifiers, and the Netscape automation entries Aureate installs.
#include "engine/scan/RegistryStage.h"

#include <span>

namespace quorvex {
namespace {

enum class Test {
    Key,         // the key can be opened
    SubKey,      // the parent opens and holds the named sub-key
    Value,       // the key opens and holds a value of that name, of any type
    DefaultText, // the key opens and its default value is exactly the text
};

enum class StepRule {
    None,
    One,
    OneIfKeyOpens,
    OnePlusOneIfKeyOpens,
    OneIfFound,
};

struct KeyRule {
    RuleRoot Root;
    Test Kind;
    std::string_view KeyPath;  // tested, or opened for the other tests
    std::string_view Operand;  // sub-key name, value name or expected text
    std::string_view ItemPath; // recorded, spelt as the rule spells it
    StepRule Steps;
    std::string_view Line = {}; // only where the line does not follow from the finding
};

constexpr KeyRule Key(RuleRoot root, std::string_view path, StepRule steps) {
    return {root, Test::Key, path, {}, path, steps};
}
constexpr KeyRule SubKey(RuleRoot root, std::string_view parent, std::string_view name,
                         std::string_view itemPath, StepRule steps) {
    return {root, Test::SubKey, parent, name, itemPath, steps};
}
constexpr KeyRule Value(RuleRoot root, std::string_view path, std::string_view name,
                        StepRule steps) {
    return {root, Test::Value, path, name, path, steps};
}
constexpr KeyRule DefaultText(RuleRoot root, std::string_view path, std::string_view text,
                              StepRule steps, std::string_view line) {
    return {root, Test::DefaultText, path, text, path, steps, line};
}

constexpr KeyRule CydoorRules[] = {
    Key(HKLM, "Software\\Cydoor", StepRule::One),
    Key(HKU, ".default\\software\\Cydoor", StepRule::One),
    Key(HKU, ".default\\software\\Cydoor Services", StepRule::One),
    Value(HKU, ".default\\software\\Microsoft\\Windows\\CurrentVersion\\Run", "Cydoor",
          StepRule::OnePlusOneIfKeyOpens),
};

constexpr KeyRule CometCursorRules[] = {
    Key(HKCR, "CometCursor.cometcursor", StepRule::One),
    Key(HKCR, "CometCursor.cometcursor.1", StepRule::One),
    Key(HKCR, "CometCursor.cometcursor1", StepRule::One),
    Key(HKCR, "CLSID\\{1678F7E1-C422-11D0-AD7D-00400515CAAA}", StepRule::One),
    Key(HKCR, "Typelib\\{3C0C31A2-70A2-11D1-B69E-444553540000}", StepRule::One),
    Key(HKLM, "Software\\Comet", StepRule::One),
    // "App Management" twice: the path as the family leaves it.
    Key(HKLM,
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Management\\App "
        "Management\\ARPCache\\Comet",
        StepRule::One),
    Key(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Comet", StepRule::One),
};

constexpr KeyRule TimeSinkRules[] = {
    Value(HKLM, "Software\\microsoft\\windows\\currentversion\\run", "TimeSink Ad Client",
          StepRule::OneIfKeyOpens),
    SubKey(HKLM, "Software", "TimeSink, Inc.", "Software\\TimeSink, Inc.", StepRule::One),
    SubKey(HKCU, "Software", "TimeSink, Inc.", "Software\\TimeSink, Inc.", StepRule::OneIfKeyOpens),
};

constexpr KeyRule AureateRules[] = {
    SubKey(HKLM, "Software\\classes", "ANADSCB.AAdVB5", "Software\\classes\\ANADSCB.AAdVB5",
           StepRule::None),
    Value(HKU, ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Shutdown",
          "Stub.NetscapeStop.1", StepRule::OneIfKeyOpens),
    Value(HKU, ".DEFAULT\\Software\\Netscape\\Netscape Navigator\\Automation Startup",
          "Netscape Starting", StepRule::OneIfKeyOpens),
    DefaultText(HKCR, "Netscape starting\\Curver", "Stub.NetscapeStart.1", StepRule::One,
                "Aureate:HKCR\\Netscape starting\\Stub.NetscapeStart.1"),
    Key(HKCRMixedCase, "Anadsc.aureateAd", StepRule::One),
    Key(HKCRMixedCase, "Anadsb.AAdvb5", StepRule::None),
    Key(HKCRMixedCase, "Stub.CIEstub", StepRule::One),
    Key(HKCRMixedCase, "Stub.CIEstub.1", StepRule::OneIfFound),
    Key(HKCRMixedCase, "Stub.NetscapeStop", StepRule::OneIfFound),
    Key(HKCRMixedCase, "Stub.NetscapeStop.1", StepRule::OneIfFound),
    Key(HKCRMixedCase, "Aureate", StepRule::OneIfFound),
    SubKey(HKCRMixedCase, "software", "Aureate", "Software\\Aureate", StepRule::One),
};

struct Outcome {
    bool KeyOpened = false;
    bool Found = false;
};

Outcome Apply(Registry& reg, const KeyRule& rule) {
    reg.SetRoot(rule.Root.Root);
    Outcome out;
    if (rule.Kind == Test::Key) {
        out.Found = reg.KeyExists(rule.KeyPath);
        return out;
    }
    out.KeyOpened = static_cast<bool>(reg.OpenKey(rule.KeyPath, false));
    if (out.KeyOpened) {
        switch (rule.Kind) {
        case Test::SubKey:
            out.Found = reg.KeyExists(rule.Operand);
            break;
        case Test::Value:
            out.Found = reg.ValueExists(rule.Operand);
            break;
        case Test::DefaultText:
            // A default value that is not text cannot match.
            out.Found = reg.ReadString("") == rule.Operand;
            break;
        case Test::Key:
            break;
        }
    }
    reg.CloseKey();
    return out;
}

int StepsMade(StepRule steps, Outcome out) {
    switch (steps) {
    case StepRule::None:
        return 0;
    case StepRule::One:
        return 1;
    case StepRule::OneIfKeyOpens:
        return out.KeyOpened ? 1 : 0;
    case StepRule::OnePlusOneIfKeyOpens:
        return out.KeyOpened ? 2 : 1;
    case StepRule::OneIfFound:
        return out.Found ? 1 : 0;
    }
    return 0;
}

void Run(RegistryStage& stage, std::uint8_t family, std::span<const KeyRule> rules) {
    for (const KeyRule& rule : rules) {
        Outcome out = Apply(*stage.Reg, rule);
        if (out.Found) {
            std::string_view valueName = rule.Kind == Test::Value ? rule.Operand : "";
            if (rule.Line.empty())
                stage.Hit(family, rule.Root, rule.ItemPath, valueName);
            else
                stage.Hit(family, rule.Root, rule.ItemPath, valueName, rule.Line);
        }
        for (int i = StepsMade(rule.Steps, out); i > 0; --i)
            stage.Step();
    }
}

} // namespace

void ScanFamilyKeys(RegistryStage& stage) {
    Run(stage, FamilyCydoor, CydoorRules);
    Run(stage, FamilyCometCursor, CometCursorRules);
    Run(stage, FamilyTimeSink, TimeSinkRules);
    Run(stage, FamilyAureate, AureateRules);
}

} // namespace quorvex
