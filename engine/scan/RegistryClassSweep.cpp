// The sweep over every class registration of the machine: a class whose
// in-process server is a known module in the system directory is reported.
// Machines hold many thousands of classes, so the names are taken once, the
// expected server paths are built once, and a class costs at most three
// registry operations: open the class, open its server key, read the path.
#include "engine/core/Text.h"
#include "engine/scan/RegistryStage.h"

#include <array>

namespace quorvex {
namespace {

struct ModuleRow {
    std::string_view Module; // joined to the upper-case system directory
    std::string_view LineEnding;
    bool Recorded;
};

constexpr ModuleRow ModuleRows[] = {
    {"\\ADIMAGE.DLL", " refers adimage.dll", true},
    {"\\AMCIS2.DLL", " refers amcis2.dll", true},
    {"\\HTMDENG.EXE", " refers htmdeng.exe", true},
    {"\\MSIPCSV.EXE", " refers msipcsv.exe", true},
    {"\\IPCCLIENT.DLL", " refers ipcclient.dll", true},
    {"\\TFDE.DLL", " refers tfde.dll", true},
    {"\\ANANDSC.OCX", " refers anandsc.ocx", true},
    {"\\ADVERT203.OCX", " refers advert203.ocx", true},
    {"\\ADVERTX.OCX", " refers advertx.ocx", false}, // logged only
    {"\\ANADSC.OCX", " refers anadsc.ocx", true},
    {"\\ANADSCB.OCX", " refers anandscb.ocx",
     true}, // the line says anandscb, the module is anadscb
    {"\\AMCIS.DLL", " refers amcis.dll", true},
    {"\\TADIMAGE.DLL", " refers tadimage.dll", true},
};

constexpr std::string_view ClassesKey = "Software\\classes\\clsid";
constexpr std::string_view ClassKeyPrefix = "software\\classes\\Clsid\\";

std::vector<std::string> ClassNames(Registry& reg) {
    std::vector<std::string> names;
    reg.SetRoot(RegRoot::LocalMachine);
    if (reg.OpenKey(ClassesKey, false))
        names = reg.GetKeyNames();
    reg.CloseKey();
    return names;
}

// The class's in-process server path in upper case; empty when it has none
// or when the path is not stored as text.
std::string UpperServerPath(Registry& reg, std::string_view classPath) {
    reg.CloseKey();
    if (!reg.OpenKey(classPath, false) || !reg.OpenKey("inprocserver32", false))
        return {};
    std::optional<std::string> server = reg.ReadString("");
    return server ? AsciiUpper(*server) : std::string();
}

} // namespace

void SweepClassRegistrations(RegistryStage& stage) {
    Registry& reg = *stage.Reg;
    stage.Step();
    std::vector<std::string> names = ClassNames(reg);
    stage.Step();

    stage.UpperSystemDir = AsciiUpper(stage.Ctx.State.SystemDir);
    std::array<std::string, std::size(ModuleRows)> expected;
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = stage.UpperSystemDir + std::string(ModuleRows[i].Module);

    std::string classPath(ClassKeyPrefix);
    for (const std::string& name : names) {
        classPath.resize(ClassKeyPrefix.size());
        classPath += name;
        std::string server = UpperServerPath(reg, classPath);
        if (server.empty())
            continue;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (server != expected[i])
                continue;
            if (ModuleRows[i].Recorded)
                stage.Ctx.AddFinding(FamilyAureate, KindRegistry, HKLM.Text, classPath, "");
            stage.Ctx.LogLine(StyleHit, "Aureate:" + name + std::string(ModuleRows[i].LineEnding));
        }
    }
    reg.CloseKey();
    stage.Step();
}

} // namespace quorvex
