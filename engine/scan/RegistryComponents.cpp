// The Aureate component registrations: interfaces, type libraries, the
// browser helper object, the Netscape start class, the vendor keys of the
// current user (with the user id kept there) and of the machine.
#include "engine/scan/RegistryStage.h"

#include <algorithm>
#include <span>

namespace quorvex {
namespace {

struct RegistrationRule {
    std::string_view Identifier;
    int Steps;
};

constexpr RegistrationRule InterfaceRules[] = {
    {"{1C69A4D1-66DC-11D3-B964-EC4E9FCE762E}", 1}, {"{6D0BB050-A1A3-11D3-A67C-0050DA2CE984}", 1},
    {"{6D0BB053-A1A3-11D3-A67C-0050DA2CE984}", 1}, {"{1C69A4D2-66DC-11D3-B964-EC4E9FCE762E}", 1},
    {"{6B719A99-D250-11D3-B964-00500493A421}", 1}, {"{6B719A9A-D250-11D3-B964-00500493A421}", 1},
    {"{854D4246-50D7-11D3-B964-00500493A421}", 1}, {"{854D4247-50D7-11D3-B964-00500493A421}", 1},
    {"{F6947F35-500D-11D3-B964-00500493A421}", 1}, {"{F6947F37-500D-11D3-B964-00500493A421}", 1},
    {"{EBBFE27B-BDF0-11D2-BBE5-00609419F467}", 1}, {"{EBBFE287-BDF0-11D2-BBE5-00609419F467}", 1},
    {"{EBBFE289-BDF0-11D2-BBE5-00609419F467}", 0},
};

constexpr RegistrationRule TypeLibraryRules[] = {
    {"{6D0BB056-A1A3-11D3-A67C-0050DA2CE984}", 2},
    {"{B68C4E20-48E9-11D3-B964-00500493A421}", 1},
    {"{EBBFE26D-BDF0-11D2-BBE5-00609419F467}", 1},
    {"{EBBFE27B-BDF0-11D2-BBE5-00609419F467}", 1},
};

constexpr std::string_view BrowserHelperObjectsKey =
    "Software\\Microsoft\\windows\\currentversion\\explorer\\browser helper objects";
constexpr std::string_view AureateBrowserHelperObject = "{EBBFE27C-BDF0-11D2-BBE5-00609419F467}";
constexpr std::string_view NetscapeStartClass = "{EBBFE288-BDF0-11D2-BBE5-00609419F467}";

// The user id is a binary value of at most this many bytes.
constexpr std::uint32_t MaxUserIdSize = 63;

void CheckRegistrations(RegistryStage& stage, std::string_view keyName,
                        std::span<const RegistrationRule> rules) {
    Registry& reg = *stage.Reg;
    for (const RegistrationRule& rule : rules) {
        reg.SetRoot(RegRoot::ClassesRoot);
        if (reg.OpenKey(keyName, false) && reg.KeyExists(rule.Identifier))
            stage.Hit(FamilyAureate, HKCRMixedCase,
                      std::string(keyName) + "\\" + std::string(rule.Identifier));
        reg.CloseKey();
        for (int i = 0; i < rule.Steps; ++i)
            stage.Step();
    }
}

void CheckBrowserHelperObject(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    reg.SetRoot(RegRoot::LocalMachine);
    if (reg.OpenKey(BrowserHelperObjectsKey, false)) {
        stage.Step();
        if (reg.KeyExists(AureateBrowserHelperObject)) {
            std::string path = std::string(BrowserHelperObjectsKey) + "\\" +
                               std::string(AureateBrowserHelperObject);
            stage.Hit(FamilyAureate, HKLM, path, "",
                      "Aureate:" + std::string(AureateBrowserHelperObject));
        }
    }
    reg.CloseKey();
    stage.Step();
}

void CheckNetscapeStartClass(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    reg.SetRoot(RegRoot::ClassesRoot);
    if (!reg.OpenKey("Netscape starting", false))
        return;
    // A default value that is not text cannot match.
    if (reg.OpenKey("CLSID", false) && reg.ReadString("") == NetscapeStartClass)
        stage.Hit(FamilyAureate, HKCR, "Netscape starting\\CLSID", "",
                  "Aureate:HKCR\\Netscape starting\\CLSID" + std::string(NetscapeStartClass));
    stage.Step();
    reg.CloseKey();
}

void KeepUserId(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    if (!reg.OpenKey("Software\\Aureate\\Advertising\\Demographics", false))
        return;
    std::optional<RegDataInfo> info = reg.GetDataInfo("user id");
    if (!info || info->Type != RegDataType::Binary || info->Size > MaxUserIdSize)
        return;
    std::optional<std::vector<std::uint8_t>> data = reg.ReadBinaryData("user id");
    if (!data || data->size() > MaxUserIdSize)
        return;
    ProgramState& state = stage.Ctx.State;
    std::copy(data->begin(), data->end(), state.UserIdData.begin());
    state.UserIdSize = static_cast<int>(data->size());
}

void CheckUserAureateKey(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    stage.Step();
    stage.Ctx.State.UserIdSize = 0;
    reg.SetRoot(RegRoot::CurrentUser);
    if (reg.KeyExists("Software\\Aureate")) {
        stage.Hit(FamilyAureate, HKCU, "Software\\Aureate");
        KeepUserId(stage);
    }
    stage.Step();
    reg.CloseKey();
}

} // namespace

void ScanComponentRegistrations(RegistryStage& stage) {
    CheckRegistrations(stage, "Interface", InterfaceRules);
    CheckRegistrations(stage, "Typelib", TypeLibraryRules);
    CheckBrowserHelperObject(stage);
    CheckNetscapeStartClass(stage);
    CheckUserAureateKey(stage);
}

void CheckMachineAureateKey(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    stage.Step();
    reg.SetRoot(RegRoot::LocalMachine);
    if (reg.OpenKey("Software", false) && reg.KeyExists("Aureate"))
        stage.Hit(FamilyAureate, HKLM, "software\\Aureate", "", "Aureate:HKLM\\Software\\Aureate");
    reg.CloseKey();
}

} // namespace quorvex
