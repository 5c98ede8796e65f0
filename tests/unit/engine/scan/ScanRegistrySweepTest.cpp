// The sweep over the machine's class registrations: which server paths name
// a known module in the system directory, and what a class costs.
#include "unit/engine/scan/ScanRegistryFixture.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using testing::RegistryFixture;
using Lines = std::vector<std::string>;

constexpr RegRoot LM = RegRoot::LocalMachine;
// Ends in a backslash, so a class id can be appended directly and the server subkey after it.
const std::string ClassesKey = "SOFTWARE\\Classes\\CLSID\\";

// Writes the path into the default value, the one with the empty name, of the class's
// InprocServer32 key, where COM keeps the path of an in-process server. The type can be varied
// because the same text may be stored as a plain or an expandable string.
void AddServer(RegistryFixture& f, const std::string& clsid, const std::string& path,
               RegDataType type = RegDataType::String) {
    f.reg.SetString(LM, ClassesKey + clsid + "\\InprocServer32", "", path, type);
}

// The rows that hit differ from one another only in letter case and string type. Another folder,
// an 8.3 short name, quotes, a bare file name, a trailing blank or extra letters around the name
// each make the path a different text, and so no hit.
TEST(ClassSweep, ServerPathsAreComparedWholeAndAsStored) {
    // The system directory is C:\Windows\System.
    struct Case {
        const char* Server;
        // ExpandString alone does not prevent a hit: the third row holds a full path and matches.
        // The fourth row has the same type but still contains %SystemRoot%, and it is compared
        // without being expanded.
        RegDataType Type;
        bool Hits;
    } cases[] = {
        {"c:\\windows\\system\\adimage.dll", RegDataType::String, true},
        {"C:\\WINDOWS\\SYSTEM\\ADIMAGE.DLL", RegDataType::String, true},
        {"C:\\Windows\\System\\AdImage.Dll", RegDataType::ExpandString, true},
        {"%SystemRoot%\\System\\adimage.dll", RegDataType::ExpandString, false},
        {"C:\\WINDOWS\\adimage.dll", RegDataType::String, false},
        {"C:\\WINDOWS\\SYSTEM32\\adimage.dll", RegDataType::String, false},
        {"C:\\WINDOWS\\SYSTEM\\IPCCLI~1.DLL", RegDataType::String, false},
        {"C:\\WINDOW~1\\SYSTEM\\adimage.dll", RegDataType::String, false},
        {"\"C:\\WINDOWS\\SYSTEM\\adimage.dll\"", RegDataType::String, false},
        {"adimage.dll", RegDataType::String, false},
        {"C:\\WINDOWS\\SYSTEM\\adimage.dll ", RegDataType::String, false},
        {"C:\\WINDOWS\\SYSTEM\\adimage.dll.old", RegDataType::String, false},
        {"C:\\WINDOWS\\SYSTEM\\xadimage.dll", RegDataType::String, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Server);
        // A new fixture for each row keeps the registry, the log and the finding count of one path
        // out of the next.
        RegistryFixture f;
        AddServer(f, "{00000001-AAAA-0000-0000-000000000000}", c.Server, c.Type);
        f.Run();
        // The hit line spells the module as "adimage.dll" whatever the stored case, so
        // "AdImage.Dll" in the third row still gives "refers adimage.dll".
        EXPECT_EQ(f.Hits(), c.Hits ? Lines{"Aureate:{00000001-AAAA-0000-0000-000000000000} refers "
                                           "adimage.dll"}
                                   : Lines{});
        EXPECT_EQ(f.state.FindingCount, c.Hits ? 1 : 0);
    }
}

TEST(ClassSweep, TwoClassesOnOneModuleGiveTwoFindingsInRegistryOrder) {
    RegistryFixture f;
    // {B} goes in before {A}, with an unrelated class between them. Output sorted by class id
    // would therefore fail, and so would a sweep that stopped at its first hit or at the first
    // class it did not know.
    AddServer(f, "{B}", "C:\\WINDOWS\\SYSTEM\\tfde.dll");
    AddServer(f, "{0-unrelated}", "C:\\WINDOWS\\SYSTEM\\shell32.dll");
    AddServer(f, "{A}", "c:\\windows\\system\\TFDE.DLL");
    f.Run();
    EXPECT_EQ(f.Hits(), (Lines{"Aureate:{B} refers tfde.dll", "Aureate:{A} refers tfde.dll"}));
    // The recorded key path has its own spelling, "software\classes\Clsid", and not that of
    // ClassesKey. The comparison is exact, so a change of case there breaks this test.
    EXPECT_EQ(f.Findings(), (Lines{"Aureate|HKEY_LOCAL_MACHINE|software\\classes\\Clsid\\{B}|",
                                   "Aureate|HKEY_LOCAL_MACHINE|software\\classes\\Clsid\\{A}|"}));
}

TEST(ClassSweep, AdvertxIsLoggedButNotRecordedOrCounted) {
    RegistryFixture f;
    AddServer(f, "{C}", "C:\\WINDOWS\\SYSTEM\\advertx.ocx");
    f.Run();
    // The closing "none" comes even though a hit line stands above it: it agrees with the finding
    // count of 0 and not with what was printed.
    EXPECT_EQ(f.StageLines(), (Lines{"<3>Aureate:{C} refers advertx.ocx", "<0>none"}));
    EXPECT_EQ(f.state.FindingCount, 0);
}

// Each of the first five classes lacks a text server path in a different way. The hit comes last,
// so it is reported only if none of the five ends the sweep early.
TEST(ClassSweep, ClassesWithoutATextServerArePassedOverAndTheSweepGoesOn) {
    RegistryFixture f;
    f.reg.Create(LM, ClassesKey + "{1-no-server-key}");
    // The path points into the system directory, but it sits under LocalServer32 and the class has
    // no InprocServer32 key.
    f.reg.SetString(LM, ClassesKey + "{2-local-server}\\LocalServer32", "",
                    "C:\\WINDOWS\\SYSTEM\\htmdeng.exe");
    f.reg.Create(LM, ClassesKey + "{3-no-default}\\InprocServer32");
    // The server key exists and holds a value, but a named one, so reading the default value still
    // finds nothing.
    f.reg.SetString(LM, ClassesKey + "{3-no-default}\\InprocServer32", "ThreadingModel",
                    "Apartment");
    // The bytes spell a path, yet the value's type is binary, so it does not count as text.
    f.reg.SetBinary(LM, ClassesKey + "{4-binary}\\InprocServer32", "",
                    {'C', ':', '\\', 'x', '.', 'd', 'l', 'l'});
    f.reg.SetInteger(LM, ClassesKey + "{5-number}\\InprocServer32", "", 7);
    AddServer(f, "{6-hit}", "C:\\WINDOWS\\SYSTEM\\msipcsv.exe");
    f.Run();
    EXPECT_EQ(f.Hits(), Lines{"Aureate:{6-hit} refers msipcsv.exe"});
    EXPECT_EQ(f.report.BarSteps, 42);
}

// On Windows HKEY_CLASSES_ROOT is a merged view of the machine's and the user's classes. The fake
// holds this class in that root alone, so it would show up only if the sweep read there.
TEST(ClassSweep, ServerRegisteredOnlyUnderTheClassesRootIsNotSwept) {
    RegistryFixture f;
    f.reg.SetString(RegRoot::ClassesRoot, "CLSID\\{D}\\InprocServer32", "",
                    "C:\\WINDOWS\\SYSTEM\\adimage.dll");
    f.Run();
    EXPECT_EQ(f.Hits(), Lines{});
}

// Names are read once; a class then costs at most three operations: open
// the class, open its server key, read the server path.
TEST(ClassSweep, CostsAtMostThreeRegistryOperationsPerClass) {
    // The baseline run has the class list key but no classes in it. Subtracting its operations
    // removes what the rest of the stage costs and leaves the cost of the classes alone.
    RegistryFixture noClasses;
    noClasses.reg.Create(LM, ClassesKey);
    noClasses.Run();

    constexpr int Classes = 900;
    RegistryFixture f;
    for (int i = 0; i < Classes; ++i) {
        std::string clsid = "{" + std::to_string(i) + "}";
        // The three kinds share the 900 classes evenly, 300 each: a readable path to a module that
        // gives no hit, a class without the server key, and a server value that is not text.
        switch (i % 3) {
        case 0:
            AddServer(f, clsid, "C:\\WINDOWS\\SYSTEM\\ole32.dll");
            break;
        case 1:
            f.reg.Create(LM, ClassesKey + clsid + "\\LocalServer32");
            break;
        default:
            f.reg.SetBinary(LM, ClassesKey + clsid + "\\InprocServer32", "", {1});
            break;
        }
    }
    f.Run();
    // The limit is 3 * 900 = 2700 operations. It is an upper bound, so a class without a server
    // key may cost less.
    EXPECT_LE(f.reg.Operations - noClasses.reg.Operations, 3 * Classes);
}

} // namespace
} // namespace quorvex
