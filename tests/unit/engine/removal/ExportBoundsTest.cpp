// A key tree larger or deeper than any Windows makes is not exported, so
// not removed: the backup stays bounded whatever the registry holds, and
// nothing of such a tree is written to the drive.
#include "engine/core/RegistryLimits.h"
#include "fakes/FamilyCodes.h"
#include "unit/engine/removal/BackupFixture.h"

namespace quorvex {
namespace {

struct Oversized {
    const char* What;
    void (*Plant)(fakes::FakeRegistryData& reg);
};

const Oversized Cases[] = {
    {"more keys than one finding may take",
     [](fakes::FakeRegistryData& reg) {
         // Two levels of a hundred: each key is found among few.
         for (std::size_t i = 0; i * 100 <= MaxKeysPerFinding; ++i)
             for (std::size_t j = 0; j < 100; ++j)
                 reg.SetInteger(
                     RegRoot::LocalMachine,
                     "SOFTWARE\\Cydoor\\k" + std::to_string(i) + "\\k" + std::to_string(j), "n", 1);
     }},
    {"deeper than Windows nests",
     [](fakes::FakeRegistryData& reg) {
         std::string path = "SOFTWARE\\Cydoor";
         for (std::size_t i = 0; i < MaxKeyDepth; ++i)
             path += "\\d";
         reg.SetInteger(RegRoot::LocalMachine, path, "n", 1);
     }},
    {"more bytes than one finding may take",
     [](fakes::FakeRegistryData& reg) {
         reg.SetBinary(RegRoot::LocalMachine, "SOFTWARE\\Cydoor", "big",
                       std::vector<std::uint8_t>(MaxBytesPerFinding + 1, 0x5A));
     }},
};

std::ostream& operator<<(std::ostream& out, const Oversized& c) {
    return out << c.What;
}

struct OversizedTree : BackupFixture, ::testing::WithParamInterface<Oversized> {};

TEST_P(OversizedTree, IsNeitherSavedNorRemoved) {
    GetParam().Plant(sys.RegistryData);
    Add(FamilyCydoor, KindRegistry, "HKEY_LOCAL_MACHINE", "Software\\Cydoor");
    RemoveAll();
    EXPECT_EQ(ItemsLeft(state.LastRemoval), 1);
    EXPECT_EQ(state.LastRemoval.BackupFolder, "");
    EXPECT_NE(sys.RegistryData.Find(RegRoot::LocalMachine, "SOFTWARE\\Cydoor"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, OversizedTree, ::testing::ValuesIn(Cases));

} // namespace
} // namespace quorvex
