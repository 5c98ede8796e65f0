// Builds one of the planted installations the offline tests scan, for runs
// of the real quorvex-offline from a script:
//
//   plant_offline_installation xp|windows10 FOLDER
//
// FOLDER/drive is the installation, FOLDER/outside what its links lead to.
#include "offline/support/PlantedInstallations.h"

#include <cstdio>
#include <exception>
#include <string>

using namespace quorvex::offline::fixtures;

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "xp" && kind != "windows10") {
        std::fputs("usage: plant_offline_installation xp|windows10 FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[2];
    try {
        FillOutside(folder + "/outside");
        FixtureInstallation installation(folder + "/drive",
                                         kind == "xp" ? WindowsKind::Xp : WindowsKind::Windows10);
        (kind == "xp" ? PlantWindowsXp : PlantWindows10)(installation, folder + "/outside");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plant_offline_installation: %s\n", e.what());
        return 1;
    }
    return 0;
}
