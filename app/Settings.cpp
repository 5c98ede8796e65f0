#include "app/Settings.h"

namespace quorvex {

void SetDefaultSettings(ProgramState& state, SystemServices& system) {
    state.markallbydefault = true;
    state.showlist = true;
    state.playalarmsnd = true;
    std::string exe = system.ExecutablePath();
    state.soundfile = exe.substr(0, exe.find_last_of('\\')) + "\\alert.wave";
}

} // namespace quorvex
