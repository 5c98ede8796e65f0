#pragma once
// One run of quorvex-offline's command line in the test process, with what it
// wrote to standard output and standard error; and a folder's complete
// state, to show that a run changed nothing.
#include <map>
#include <string>
#include <vector>

namespace quorvex::offline::fixtures {

struct OfflineRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

OfflineRun RunQuorvexOffline(const std::vector<std::string>& args);

// A file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// Every file's bytes, every link's target and every folder, by relative path.
std::map<std::string, std::string> FolderState(const std::string& root);

// The expected text with "<root>" for root, in CR LF lines, against the
// actual text with the scan's date and time put back as "<date>", "<time>".
// On a difference the actual text is written beside the test program as
// NAME.actual, for a look or to become the new expected text.
std::string ExpectedText(const std::string& name, const std::string& root);
std::string WithoutDateAndTime(std::string text);
void KeepActual(const std::string& name, const std::string& actual, const std::string& root);

} // namespace quorvex::offline::fixtures
