#pragma once
// Owners of a file descriptor and of a folder listing: closed once, when
// their owner goes; and the few ways the offline code opens, reads and
// writes them.
#include "platform/offline/Errno.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvex::offline {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor over to a new owner.
    int Release() { return std::exchange(fd_, -1); }
    void Reset() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// A file opened with the folder it was found in held open beside it: what
// replaces the file later is made and renamed in that folder, never in one a
// path leads to then.
struct FileInFolder {
    UniqueFd Folder;
    std::string Name; // in Folder
    UniqueFd File;
};

// A folder opened to be listed or walked from, never through a link.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A folder opened only as a place to reach what is inside (the *at calls,
// its status), never through a link: it cannot be read.
constexpr int FolderPlaceFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// What never changes while an open entry lives: its file system, its number
// and its type, into an otherwise empty status (st_dev, st_ino, the type
// bits of st_mode). Read as the kernel holds them, without asking the file
// system: ntfs-3g answers every other status with a round trip.
inline bool FixedStatus(int entry, struct stat& status) {
    struct statx fixed {};
    if (statx(entry, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &fixed) != 0)
        return false;
    status = {};
    status.st_dev = makedev(fixed.stx_dev_major, fixed.stx_dev_minor);
    status.st_ino = fixed.stx_ino;
    status.st_mode = fixed.stx_mode & S_IFMT;
    return true;
}

inline bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Up to count bytes from the start of an open file: fewer where it is
// shorter, none where it cannot be read.
inline std::string FirstBytes(int file, std::size_t count) {
    std::string bytes(count, '\0');
    const ssize_t got = pread(file, bytes.data(), count, 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// Every byte of an open file, from its start.
inline OrErrno<std::string> AllBytes(int file) {
    std::string bytes;
    char buffer[65536];
    for (ssize_t got;
         (got = pread(file, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) != 0;) {
        if (got < 0)
            return Errno::Now();
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Writes every byte and flushes them to the disk (a write that makes no
// progress counts as a full disk; one a signal cut short is tried again).
inline Outcome WriteAllFlushed(int file, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? Errno::Now() : Errno{ENOSPC};
        done += static_cast<std::size_t>(written);
    }
    return fsync(file) == 0 ? Outcome() : Errno::Now();
}

// The entries of an open folder, from the first. Read with getdents64
// through a duplicate of the folder's descriptor, rewound: opening the
// folder again, or fdopendir's look at it, costs a round trip on ntfs-3g
// for every folder a walk lists. The reading position the two share is used
// by nothing else (the folder's own descriptor only serves the *at calls),
// and each listing is read and closed before the next one starts. False
// when it cannot be listed (errno says why).
class Listing {
  public:
    explicit Listing(int folder) : fd_(fcntl(folder, F_DUPFD_CLOEXEC, 0)), buffer_(BufferBytes) {
        // A folder open only as a place (FolderPlaceFlags) is opened as itself.
        if (fd_ && lseek(fd_.Get(), 0, SEEK_SET) != 0)
            fd_ = errno == EBADF ? UniqueFd(openat(folder, ".", FolderFlags)) : UniqueFd();
        if (fd_ && !Fill())
            fd_.Reset();
    }
    explicit operator bool() const { return static_cast<bool>(fd_); }
    // The next entry, "." and ".." among them; nullptr at the end, or where
    // the rest cannot be read.
    const dirent64* Next() {
        if (at_ == filled_ && (!fd_ || !Fill() || filled_ == 0))
            return nullptr;
        const auto* entry = reinterpret_cast<const dirent64*>(buffer_.data() + at_);
        at_ += entry->d_reclen;
        return entry;
    }

  private:
    static constexpr std::size_t BufferBytes = 32768;
    bool Fill() {
        const ssize_t got = getdents64(fd_.Get(), buffer_.data(), buffer_.size());
        at_ = 0;
        filled_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        return got >= 0;
    }

    UniqueFd fd_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

inline Listing ListingOf(int folder) {
    return Listing(folder);
}

} // namespace quorvex::offline
