#include "platform/offline/NewEntries.h"

#include "platform/offline/NtfsSecurity.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <climits>
#include <string_view>

namespace quorvex::offline {

namespace {

// Attempts at a free name before giving up: each name is random, so a
// second one taken means something else is making them too.
constexpr int NameAttempts = 16;

constexpr std::string_view Mark = ".quorvex-";
constexpr std::size_t RandomLetters = 6;

std::string NameBeside(const std::string& name) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[RandomLetters] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return {};
    // A name too long to take the mark is left out of it.
    std::string made =
        (name.size() + Mark.size() + RandomLetters <= NAME_MAX ? name : std::string()) +
        std::string(Mark);
    for (unsigned char byte : random)
        made += Letters[byte % (sizeof Letters - 1)];
    return made;
}

// The descriptor given, or else what the folder hands down; nothing where
// the drive keeps none.
Outcome Secure(int entry, int folder, bool isFolder, const std::optional<std::string>& descriptor) {
    std::optional<std::string> bytes =
        descriptor ? descriptor : HandedDownNtfsSecurity(folder, isFolder);
    if (bytes && WriteNtfsSecurity(entry, *bytes) == NtfsSecurityResult::Failed)
        return Errno::Now();
    return {};
}

// The entry itself, under its name of its own; EEXIST where that is taken.
OrErrno<UniqueFd> Make(int folder, const std::string& fresh, bool isFolder) {
    if (!isFolder) {
        UniqueFd file(openat(folder, fresh.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file)
            return Errno::Now();
        return file;
    }
    if (mkdirat(folder, fresh.c_str(), 0755) != 0)
        return Errno::Now();
    UniqueFd made(openat(folder, fresh.c_str(), FolderFlags));
    if (!made) {
        const Errno failed = Errno::Now();
        unlinkat(folder, fresh.c_str(), AT_REMOVEDIR);
        return failed;
    }
    return made;
}

OrErrno<NewEntry> CreateNew(int folder, const std::string& name, bool isFolder,
                            const std::optional<std::string>& descriptor) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string fresh = NameBeside(name);
        if (fresh.empty())
            return Errno::Now();
        OrErrno<UniqueFd> entry = Make(folder, fresh, isFolder);
        if (!entry && entry.Error() == EEXIST)
            continue;
        if (!entry)
            return Errno{entry.Error()};
        if (Outcome secured = Secure(entry->Get(), folder, isFolder, descriptor); !secured) {
            entry->Reset();
            unlinkat(folder, fresh.c_str(), isFolder ? AT_REMOVEDIR : 0);
            return Errno{secured.Error()};
        }
        return NewEntry{std::move(*entry), std::move(fresh)};
    }
    return Errno{EEXIST};
}

} // namespace

OrErrno<NewEntry> CreateNewFile(int folder, const std::string& name) {
    return CreateNew(folder, name, false, std::nullopt);
}

OrErrno<NewEntry> CreateNewFolder(int folder, const std::string& name,
                                  const std::optional<std::string>& descriptor) {
    return CreateNew(folder, name, true, descriptor);
}

} // namespace quorvex::offline
