/*
 * Checks how the settings travel between three places: the registry key, the values in state and
 * the controls on the settings page. Building a MainForm loads the key into state and the page, so
 * a test has to store its values before that. Leaving the page copies its controls to state, and
 * closing the window writes the page to the registry. The default and browse buttons store at
 * once. Faults in reading or opening the key are reported as application errors, and the form
 * stays usable.
 */
#include "fakes/FakeSystem.h"
#include "window/main/MainForm.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

constexpr RegRoot HKCU = RegRoot::CurrentUser;
const std::string DefaultWave = "C:\\Program Files\\Quorvex\\alert.wave";

struct Settings : ::testing::Test {
    fakes::FakeSystem sys;
    ProgramState state;

    // Stores four values and leaves out "Version", so the tests that use it also show that loading
    // does without it.
    void Store(bool mark, bool show, bool play, std::string sound) {
        sys.RegistryData.SetInteger(HKCU, SettingsKey, "markallbydefault", mark);
        sys.RegistryData.SetInteger(HKCU, SettingsKey, "showlist", show);
        sys.RegistryData.SetInteger(HKCU, SettingsKey, "playalarmsnd", play);
        sys.RegistryData.SetString(HKCU, SettingsKey, "soundfile", sound);
    }
    fakes::FakeValue* Stored(std::string_view name) {
        fakes::FakeKey* key = sys.RegistryData.Find(HKCU, SettingsKey);
        return key ? key->FindValue(name) : nullptr;
    }
    // Reads through the registry class, so that the number is decoded there and not from raw bytes
    // here.
    std::optional<std::uint32_t> StoredNumber(std::string_view name) {
        fakes::FakeRegistry reg(sys.RegistryData);
        reg.SetRoot(HKCU);
        reg.OpenKey(SettingsKey, false);
        return reg.ReadInteger(name);
    }
    std::string StoredText(std::string_view name) {
        fakes::FakeValue* v = Stored(name);
        // A marker of its own keeps a missing value apart from one stored as an empty text.
        return v ? std::string(v->Data.begin(), v->Data.end()) : "<missing>";
    }
};

TEST_F(Settings, FirstRunCreatesTheKeyShowsDefaultsAndTheCloseStoresAllFiveValues) {
    MainForm form(state, sys, sys);
    EXPECT_NE(sys.RegistryData.Find(HKCU, SettingsKey), nullptr);
    EXPECT_TRUE(form.CheckAllByDefaultBox.Checked() && form.ReviewBeforeRemovalBox.Checked() &&
                form.PlayAlarmSoundBox.Checked());
    EXPECT_EQ(form.AlarmSoundFileEdit.Caption(), DefaultWave);
    // The key itself has been created by now, but it is still without values.
    EXPECT_EQ(Stored("Version"), nullptr) << "loading writes nothing";

    EXPECT_TRUE(form.Close());
    EXPECT_EQ(StoredText("Version"), "3.0319");
    EXPECT_EQ(StoredNumber("markallbydefault"), 1u);
    EXPECT_EQ(StoredNumber("showlist"), 1u);
    EXPECT_EQ(StoredNumber("playalarmsnd"), 1u);
    EXPECT_EQ(StoredText("soundfile"), DefaultWave);
    EXPECT_TRUE(sys.ApplicationErrors.empty());
}

TEST_F(Settings, StoredValuesAreLoadedWhenTheWaveFileExists) {
    // Has to exist before the form is built: for a sound file that is not there, loading takes the
    // default.
    sys.Files.AddFile("C:\\Sounds\\bell.wav");
    Store(false, true, false, "C:\\Sounds\\bell.wav");
    sys.RegistryData.SetInteger(HKCU, SettingsKey, "showlist", 7); // any non-zero is on
    MainForm form(state, sys, sys);
    EXPECT_FALSE(state.CheckAllByDefault);
    EXPECT_TRUE(state.ReviewBeforeRemoval);
    EXPECT_FALSE(state.PlayAlarmSound);
    EXPECT_EQ(state.AlarmSoundFile, "C:\\Sounds\\bell.wav");
    EXPECT_FALSE(form.CheckAllByDefaultBox.Checked());
    EXPECT_TRUE(form.ReviewBeforeRemovalBox.Checked());
    EXPECT_EQ(form.AlarmSoundFileEdit.Caption(), "C:\\Sounds\\bell.wav");
}

TEST_F(Settings, AMissingValueAmongPresentOnesGivesAllDefaults) {
    // Two of the four values are stored, both as 0. All defaults are on, so a loader that used
    // what it found would show here as a setting that is off.
    sys.RegistryData.SetInteger(HKCU, SettingsKey, "markallbydefault", 0);
    sys.RegistryData.SetInteger(HKCU, SettingsKey, "showlist", 0);
    MainForm form(state, sys, sys);
    EXPECT_TRUE(state.CheckAllByDefault && state.ReviewBeforeRemoval && state.PlayAlarmSound);
    EXPECT_EQ(state.AlarmSoundFile, DefaultWave);
    EXPECT_EQ(StoredNumber("showlist"), 0u) << "stored values stay until the next save";
}

TEST_F(Settings, ADeletedWaveFileIsReplacedByTheDefaultInMemoryOnly) {
    // No such file is added to the fake system. The page shows the default, while the stored path
    // stays as it was until a save.
    Store(true, true, true, "C:\\gone.wav");
    MainForm form(state, sys, sys);
    EXPECT_EQ(form.AlarmSoundFileEdit.Caption(), DefaultWave);
    EXPECT_EQ(StoredText("soundfile"), "C:\\gone.wav");
}

TEST_F(Settings, AValueOfTheWrongTypeEndsLoadingWithAMessageNamingIt) {
    Store(false, true, true, "C:\\x.wav");
    // Replaces the number by a text. The values are read in the order mark, show, play, sound, so
    // the first one is taken over and the fault at "showlist" ends the loading before the last
    // two, although they are stored correctly.
    sys.RegistryData.SetString(HKCU, SettingsKey, "showlist", "yes");
    MainForm form(state, sys, sys);
    EXPECT_EQ(sys.ApplicationErrors,
              (std::vector<std::string>{"Invalid data type for 'showlist'"}));
    EXPECT_TRUE(sys.ErrorMessages.empty()) << "the standard error box, not the removal's";
    EXPECT_FALSE(state.CheckAllByDefault) << "read before the fault";
    // Here the defaults do not step in as they do for a missing value: the setting stays off.
    EXPECT_FALSE(state.ReviewBeforeRemoval);
    EXPECT_FALSE(state.PlayAlarmSound) << "not yet read: its start value";
    EXPECT_EQ(state.AlarmSoundFile, "");
    EXPECT_FALSE(form.CheckAllByDefaultBox.Checked() || form.ReviewBeforeRemovalBox.Checked() ||
                 form.PlayAlarmSoundBox.Checked());
    EXPECT_EQ(form.AlarmSoundFileEdit.Caption(), "");

    // Saving takes the values from the page, so the box is what puts a number in place of the
    // faulty text.
    form.ReviewBeforeRemovalBox.SetChecked(true);
    form.SaveSettings();
    EXPECT_EQ(StoredNumber("showlist"), 1u) << "the next save stores the right type again";
}

TEST_F(Settings, CloseKeepsChangesInMemoryAndTheWindowCloseStoresThem) {
    MainForm form(state, sys, sys);
    form.OnConfigurationClicked();
    EXPECT_EQ(form.WizardPages.ActivePageIndex(), PageSettings);
    form.ReviewBeforeRemovalBox.SetChecked(false);
    EXPECT_TRUE(state.ReviewBeforeRemoval) << "the page alone is edited";
    // Copies the page to state and returns to the start page. The registry is not written until
    // the window closes, as the checks below show in turn.
    form.OnClosePageClicked();
    EXPECT_FALSE(state.ReviewBeforeRemoval);
    EXPECT_EQ(form.WizardPages.ActivePageIndex(), PageStart);
    EXPECT_EQ(Stored("showlist"), nullptr) << "Close writes nothing";
    form.Close();
    EXPECT_EQ(StoredNumber("showlist"), 0u);
}

TEST_F(Settings, ASaveStoresThePageNotAValueChangedInMemoryOnly) {
    MainForm form(state, sys, sys);
    form.CheckAllByDefaultBox.SetChecked(false);
    form.OnClosePageClicked();
    // Changes state behind the page's back; the box stays unchecked. The window close stores the
    // box, so 0 is written and the user's choice survives.
    state.CheckAllByDefault = true; // as the direct removal does
    form.Close();
    EXPECT_EQ(StoredNumber("markallbydefault"), 0u);
}

TEST_F(Settings, DefaultSettingsStoresAllDefaultsAtOnce) {
    // Everything differs from the defaults, so each value checked below must really have been
    // written.
    Store(false, false, false, "C:\\x.wav");
    // The file exists, so loading accepts this path and it is the button, not the loading, that
    // brings the default back.
    sys.Files.AddFile("C:\\x.wav");
    MainForm form(state, sys, sys);
    form.OnDefaultSettingsClicked();
    EXPECT_EQ(StoredText("Version"), "3.0319");
    EXPECT_EQ(StoredNumber("markallbydefault"), 1u);
    EXPECT_EQ(StoredNumber("playalarmsnd"), 1u);
    EXPECT_EQ(StoredText("soundfile"), DefaultWave);
    EXPECT_TRUE(form.PlayAlarmSoundBox.Checked());
}

TEST_F(Settings, BrowsingStoresTheChosenPathAndACancelStoresThePageAsItIs) {
    MainForm form(state, sys, sys);
    // The path the fake dialog returns. No such file is added to the fake system, and the path is
    // still stored as chosen.
    sys.OpenDialogAnswer = "D:\\waves\\siren.wav";
    form.OnBrowseSoundClicked();
    ASSERT_EQ(sys.DialogsShown.size(), 1u);
    EXPECT_EQ(sys.DialogsShown[0].Title, "Browse Wavefile..");
    EXPECT_EQ(sys.DialogsShown[0].FilterName, "Wave (*.wav)");
    EXPECT_EQ(sys.DialogsShown[0].Pattern, "*.wav");
    EXPECT_EQ(StoredText("soundfile"), "D:\\waves\\siren.wav");
    EXPECT_EQ(state.AlarmSoundFile, "D:\\waves\\siren.wav");

    // An empty answer stands for a cancelled dialog. The page is saved all the same: the box
    // unchecked below is stored as 0, and the sound path stays as it was.
    sys.OpenDialogAnswer.reset();
    form.PlayAlarmSoundBox.SetChecked(false);
    form.OnBrowseSoundClicked();
    EXPECT_EQ(StoredNumber("playalarmsnd"), 0u);
    EXPECT_EQ(StoredText("soundfile"), "D:\\waves\\siren.wav");
}

TEST_F(Settings, AKeyThatCannotBeOpenedIsReportedAndTheProgramGoesOn) {
    // A value where the key should be: the key cannot be opened or created.
    struct NoKeySystem : fakes::FakeSystem {
        // Hands out a registry on which opening any key fails with access denied, both for the
        // loading and for the saving.
        std::unique_ptr<Registry> CreateRegistry(RegAccess) override {
            struct Refusing : fakes::FakeRegistry {
                using FakeRegistry::FakeRegistry;
                ChangeResult OpenKey(std::string_view, bool) override {
                    return ChangeResult::Failed(SurvivalReason::AccessDenied);
                }
            };
            return std::make_unique<Refusing>(RegistryData);
        }
    } refusing;
    MainForm form(state, refusing, refusing);
    // Loading has failed once while the form was being built; the message must name the key.
    ASSERT_EQ(refusing.ApplicationErrors.size(), 1u);
    EXPECT_NE(refusing.ApplicationErrors[0].find("Software\\Tarnwick\\Quorvex"), std::string::npos);
    form.CheckAllByDefaultBox.SetChecked(true);
    form.Close();
    EXPECT_TRUE(state.CheckAllByDefault) << "the values in memory stay in force";
    // Closing tries the key again and reports a second time. Both reports are application errors,
    // and the list of removal messages stays empty.
    EXPECT_EQ(refusing.ApplicationErrors.size(), 2u);
    EXPECT_TRUE(refusing.ErrorMessages.empty());
}

} // namespace
} // namespace quorvex
