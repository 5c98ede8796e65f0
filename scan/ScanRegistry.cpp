#include "scan/ScanRegistry.h"

#include "core/Text.h"

namespace quorvex {

void ScanRegistry(ScanContext& ctx) {
    ctx.Controls.label2.SetCaption("Scanning registry...");
    ctx.LogLine(StyleHeading, "");
    ctx.LogLine(StyleHeading, "");
    ctx.LogLine(StyleHeading, "Scanning registry");
    ctx.LogLine(StyleHeading, "==============");
    ctx.LogLine(StyleBold, "suspicious keys found:");
    ctx.Controls.gau1.SetPosition(0);
    ctx.Controls.gau1.SetMax(29);
    ctx.Controls.gau1.SetPosition(0);
}

RegRoot RootKeyFromName(std::string_view name) {
    std::string upper = AsciiUpper(name);
    if (upper == "HKEY_LOCAL_MACHINE")
        return RegRoot::LocalMachine;
    if (upper == "HKEY_CURRENT_USER")
        return RegRoot::CurrentUser;
    if (upper == "HKEY_CLASSES_ROOT")
        return RegRoot::ClassesRoot;
    if (upper == "HKEY_USERS")
        return RegRoot::Users;
    return RegRoot::ClassesRoot;
}

} // namespace quorvex
