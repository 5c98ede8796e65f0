#pragma once
// The four user settings: in memory, on the settings page, and stored under
// HKEY_CURRENT_USER\Software\Tarnwick\Quorvex.
#include "engine/core/ProgramState.h"
#include "engine/core/SystemServices.h"
#include "window/controls/CheckBox.h"
#include "window/controls/DesktopServices.h"
#include "window/controls/Edit.h"

namespace quorvex {

inline constexpr const char* SettingsKey = "Software\\Tarnwick\\Quorvex";
inline constexpr const char* SettingsVersion = "3.0319";

// The controls of the settings page that show the settings.
struct SettingsControls {
    ui::CheckBox& CheckAllByDefaultBox;
    ui::CheckBox& ReviewBeforeRemovalBox;
    ui::CheckBox& PlayAlarmSoundBox;
    ui::Edit& AlarmSoundFileEdit;
};

// The folder of the program followed by "\alert.wave".
std::string DefaultSoundFile(SystemServices& system);

void ShowSettings(const ProgramState& state, SettingsControls& page);
void TakeSettingsFromPage(ProgramState& state, const SettingsControls& page);

void SetDefaultSettings(ProgramState& state, SystemServices& system, SettingsControls& page);
// Reads the stored settings; a missing value makes all four the defaults.
// A value of the wrong type, or a key that cannot be opened, ends loading
// with a message naming it.
void LoadSettings(ProgramState& state, SystemServices& system, DesktopServices& desktop,
                  SettingsControls& page);
// Takes the page's state into memory and stores all five values.
void SaveSettings(ProgramState& state, SystemServices& system, DesktopServices& desktop,
                  const SettingsControls& page);

} // namespace quorvex
