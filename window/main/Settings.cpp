#include "window/main/Settings.h"

#include "engine/core/Text.h"

namespace quorvex {

namespace {

const char* const SwitchNames[] = {"markallbydefault", "showlist", "playalarmsnd"};

bool* Switches(ProgramState& state, int i) {
    bool* switches[] = {&state.CheckAllByDefault, &state.ReviewBeforeRemoval,
                        &state.PlayAlarmSound};
    return switches[i];
}

std::string InvalidType(std::string_view name) {
    return "Invalid data type for '" + std::string(name) + "'";
}

std::unique_ptr<Registry> OpenSettingsKey(RegistryServices& system, DesktopServices& desktop) {
    auto registry = system.CreateRegistry(RegAccess::ReadWrite);
    registry->SetRoot(RegRoot::CurrentUser);
    if (!registry->OpenKey(SettingsKey, true)) {
        desktop.ShowApplicationError(
            std::string("Failed to open the settings key HKEY_CURRENT_USER\\") + SettingsKey);
        return nullptr;
    }
    return registry;
}

} // namespace

std::string DefaultSoundFile(SystemServices& system) {
    return ExtractFileDir(system.ExecutablePath()) + "\\alert.wave";
}

void ShowSettings(const ProgramState& state, SettingsControls& page) {
    page.CheckAllByDefaultBox.SetChecked(state.CheckAllByDefault);
    page.ReviewBeforeRemovalBox.SetChecked(state.ReviewBeforeRemoval);
    page.PlayAlarmSoundBox.SetChecked(state.PlayAlarmSound);
    page.AlarmSoundFileEdit.SetCaption(state.AlarmSoundFile);
}

void TakeSettingsFromPage(ProgramState& state, const SettingsControls& page) {
    state.CheckAllByDefault = page.CheckAllByDefaultBox.Checked();
    state.ReviewBeforeRemoval = page.ReviewBeforeRemovalBox.Checked();
    state.PlayAlarmSound = page.PlayAlarmSoundBox.Checked();
    state.AlarmSoundFile = page.AlarmSoundFileEdit.Caption();
}

void SetDefaultSettings(ProgramState& state, SystemServices& system, SettingsControls& page) {
    state.AlarmSoundFile = DefaultSoundFile(system);
    state.CheckAllByDefault = state.ReviewBeforeRemoval = state.PlayAlarmSound = true;
    ShowSettings(state, page);
}

void LoadSettings(ProgramState& state, SystemServices& system, DesktopServices& desktop,
                  SettingsControls& page) {
    auto registry = OpenSettingsKey(system, desktop);
    if (!registry)
        return;
    for (int i = 0; i < 3; ++i) {
        if (!registry->ValueExists(SwitchNames[i])) {
            SetDefaultSettings(state, system, page);
            return;
        }
        auto number = registry->ReadInteger(SwitchNames[i]);
        if (!number) {
            desktop.ShowApplicationError(InvalidType(SwitchNames[i]));
            return;
        }
        *Switches(state, i) = *number != 0;
    }
    if (!registry->ValueExists("soundfile")) {
        SetDefaultSettings(state, system, page);
        return;
    }
    auto path = registry->ReadString("soundfile");
    if (!path) {
        desktop.ShowApplicationError(InvalidType("soundfile"));
        return;
    }
    state.AlarmSoundFile = *path;
    if (!system.FileExists(state.AlarmSoundFile))
        state.AlarmSoundFile = DefaultSoundFile(system);
    ShowSettings(state, page);
}

void SaveSettings(ProgramState& state, SystemServices& system, DesktopServices& desktop,
                  const SettingsControls& page) {
    TakeSettingsFromPage(state, page);
    auto registry = OpenSettingsKey(system, desktop);
    if (!registry)
        return;
    if (!registry->WriteString("Version", SettingsVersion)) {
        desktop.ShowApplicationError("Failed to write the setting 'Version'");
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (!registry->WriteInteger(SwitchNames[i], *Switches(state, i) ? 1 : 0)) {
            desktop.ShowApplicationError(std::string("Failed to write the setting '") +
                                         SwitchNames[i] + "'");
            return;
        }
    if (!registry->WriteString("soundfile", state.AlarmSoundFile))
        desktop.ShowApplicationError("Failed to write the setting 'soundfile'");
}

} // namespace quorvex
