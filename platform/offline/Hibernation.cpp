#include "platform/offline/Hibernation.h"

#include "engine/core/Text.h"

namespace quorvex::offline {

namespace {

std::string WhatItMeans(const std::string& mountPoint, const std::string& signature) {
    return "The Windows on " + mountPoint +
           " is hibernated or was shut down with fast startup (its hiberfil.sys begins with \"" +
           signature + "\"): it will resume from the memory image it saved, not from the drive.";
}

} // namespace

std::optional<std::string> HibernationSignature(MountedDrive& drive) {
    const std::string path = drive.DriveLetter() + "\\hiberfil.sys";
    OrErrno<UniqueFd> file = drive.OpenForReading(path);
    if (!file)
        return std::nullopt;
    // The file is as large as the machine's memory: only its first bytes are read.
    std::string signature = FirstBytes(file->Get(), 4);
    if (!SameTextAscii(signature, "hibr") && !SameTextAscii(signature, "wake"))
        return std::nullopt;
    return signature;
}

std::string HibernatedRefusal(const std::string& mountPoint, const std::string& signature) {
    return WhatItMeans(mountPoint, signature) +
           " Anything changed on the drive now would be lost then, or would damage its file "
           "system. Nothing was changed. Start that Windows, shut it down fully (hold Shift "
           "while choosing Shut down, or run shutdown /s /t 0), and turn off fast startup "
           "(Power Options, \"Choose what the power buttons do\"); then mount the drive again "
           "and try again.";
}

std::string HibernatedScanWarning(const std::string& mountPoint, const std::string& signature) {
    return WhatItMeans(mountPoint, signature) +
           " What is on the drive may be behind that system's own state. Scanning it as it is.";
}

} // namespace quorvex::offline
