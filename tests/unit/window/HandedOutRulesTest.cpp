// The window's scan adds the Rules folder's catalogues: one that is not
// used is said in an error box, and the scan runs with the rest.
#include "engine/core/SecurityDescriptor.h"
#include "fakes/FakeSystem.h"
#include "fakes/LogText.h"
#include "window/main/MainForm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvex {
namespace {

TEST(HandedOutRules, ACatalogueNotUsedIsSaidAndTheScanRunsWithTheRest) {
    const std::string folder = "C:\\ProgramData\\Quorvex\\Rules";
    fakes::FakeSystem sys;
    sys.AddProcess("C:\\WINDOWS\\EXPLORER.EXE");
    sys.Files.AddFolder("C:\\WINDOWS\\SYSTEM");
    // The rule in a.rules asks for this file name, which makes it the one finding of the scan.
    sys.Files.AddFile("C:\\Program Files\\Clicky\\clickyhook.dll");
    sys.Files.AddFile(folder + "\\a.rules").Content =
        "catalogue name=\"Site rules\" version=4\n"
        "family clicky name=Clicky\n"
        "file clicky.module family=clicky name=clickyhook.dll label=\"Clicky file:\"\n";
    // b.rules starts from the private descriptor and gets one more entry, which allows Everyone
    // access. Its text has the same form as that of a.rules, so what sets it apart is who may
    // change it.
    SecurityDescriptor others = PrivateFolderDescriptor();
    others.Dacl.push_back({AceAccessAllowed, 0, 0x1301ff, std::string(SidEveryone)});
    fakes::FakeNode& planted = sys.Files.AddFile(folder + "\\b.rules");
    planted.Content = "catalogue name=Planted version=1\n"
                      "family evil name=Evil\n"
                      "file evil.all family=evil name=evil.dll label=x\n";
    planted.Descriptor = FormatSecurityDescriptor(others);
    // The second line names an entry but no family, which gives the ":2:" and the missing field in
    // the message below.
    sys.Files.AddFile(folder + "\\c.rules").Content = "catalogue name=Broken version=1\n"
                                                      "file x\n";

    ProgramState state;
    MainForm form(state, sys, sys);
    form.OnScanClicked();
    // An assertion that ends the test here, because the next checks index both messages. They come
    // in the order of the file names, b before c.
    ASSERT_EQ(sys.ErrorMessages.size(), 2u);
    // rfind from position 0 that returns 0 means "starts with". What the message says after its
    // first line is left open.
    EXPECT_EQ(sys.ErrorMessages[0].rfind("The catalogue " + folder +
                                             "\\b.rules is not used: the file lets Everyone "
                                             "(S-1-1-0) change it.\r\n",
                                         0),
              0u);
    // This one is compared whole: first the line at fault, then that the entire catalogue is
    // refused, its valid first line included.
    EXPECT_EQ(sys.ErrorMessages[1], folder + "\\c.rules:2: missing field family\r\nThe catalogue " +
                                        folder +
                                        "\\c.rules is refused whole: nothing of it is "
                                        "used.");
    // The number in angle brackets is the line's style, so the test tells the plain note from the
    // finding, whose text is the label of a.rules followed by the path.
    const std::vector<std::string> lines = fakes::StyledLines(form.LogView);
    for (const char* line : {"<0>Rules added: Site rules version 4",
                             "<3>Clicky file:C:\\Program Files\\Clicky\\clickyhook.dll"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(state.FindingCount, 1);
}

} // namespace
} // namespace quorvex
