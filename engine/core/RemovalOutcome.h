#pragma once
// What one removal did with each checked finding: whether it is gone, was
// saved in the backup first, waits for the next start of Windows, or is still
// there and why. The window, the command line and its JSON read the same.
#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

enum class RemovalFate {
    Removed,          // gone from its place
    RemovedAtRestart, // in use: Windows removes it at its next start
    Survived,         // still there
};

enum class SurvivalReason {
    None,
    InUse,            // a running program holds it
    InUseUnsafeWay,   // the same, where others could aim a deletion at restart
    AccessDenied,     // the system refused
    PathTooLong,      // longer than this system can reach
    LinkNotRemovable, // a folder link the system cannot remove
    NotSaved,         // the backup could not take it, so it was left in place
    DiskFull,         // the same, because the disk is full
    DamagedHive,      // the registry file is damaged there: nothing of it was changed
    BeyondLimits,     // more or deeper than any real registry holds: left alone
    NameNotSavable,   // a name a backup cannot keep or put back exactly: left alone
    Other,
};

// The system's own code for a failure, as the call that failed gave it: a
// Windows error or an errno (the two number their codes apart).
struct SystemError {
    enum class Kind : std::uint8_t { None, Win32, Errno };
    Kind From = Kind::None;
    std::uint32_t Value = 0;
    static SystemError Win32(std::uint32_t error) { return {Kind::Win32, error}; }
    static SystemError Errno(int error) { return {Kind::Errno, static_cast<std::uint32_t>(error)}; }
    bool operator==(const SystemError&) const = default;
};

struct FindingOutcome {
    int FindingIndex = 0; // index into Findings
    RemovalFate Fate = RemovalFate::Survived;
    bool Saved = false; // a copy is in the backup folder
    SurvivalReason Reason = SurvivalReason::None;
    SystemError Code = {}; // where the system gave one
};

struct RemovalReport {
    bool Ran = false;
    std::string BackupFolder; // empty when nothing needed saving
    // Why nothing was removed: the backup could not be kept safely.
    std::string Refusal;
    // The backup could not be written on: the removal stopped there.
    bool Stopped = false;
    // Said once in the log: a drive that keeps no Windows permissions.
    std::string Note;
    std::vector<FindingOutcome> Outcomes; // checked rows, in removal order
};

// "in use", "in use, in a folder other users can change: ...",
// "access denied", "path too long for this system",
// "link that the system cannot remove", "could not be saved",
// "could not be saved: the disk is full", "a name in it that a backup
// cannot keep or put back exactly: ...", "not removed". A reason the list
// has no words for says the system's code where there is one: "not
// removed: error 1234", "not removed: error 5 (Input/output error)".
std::string SurvivalReasonText(SurvivalReason reason, SystemError code = {});

// "error 1234"; an errno with the system's words for it: "error 5
// (Input/output error)". Empty without a code.
std::string SystemErrorText(SystemError code);

} // namespace quorvex
