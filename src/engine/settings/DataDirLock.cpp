/*
 * Takes an exclusive flock on a file in the data folder and keeps the descriptor open for the
 * object's lifetime. The holder writes its process id into the file, which a second copy reads for
 * its message. The id is only information; the flock alone decides who holds the folder.
 */
#include "engine/settings/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// The process id the holder wrote into the file, or "" when there is none to read.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string_view id(text, static_cast<std::size_t>(n));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.remove_suffix(1);
    // Anything but digits counts as no id: "4321\n" gives "4321", "12a" gives "".
    for (char c : id)
        if (c < '0' || c > '9') return {};
    return std::string(id);
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kFileName;
    // The file is not truncated here, since it may carry the id of a live holder. O_CLOEXEC keeps
    // the descriptor, and with it the lock, out of programs this process executes.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    bool writable = fd_ >= 0;
    // A folder that cannot be written may still hold the file: a read-only descriptor locks too.
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        message_ = "cannot lock the data folder " + dir.string() + " (" + std::strerror(errno) + ")";
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because later calls may overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            state_ = State::HeldElsewhere;
            const std::string holder = HolderOf(fd_);
            message_ = "another copy of the game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                       " is using the data folder " + dir.string() +
                       "; close it first, or start this one with another --data-dir";
        } else {
            message_ = "cannot lock the data folder " + dir.string() + " (" + std::strerror(error) + ")";
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    if (writable) {
        const std::string id = std::to_string(::getpid()) + "\n";
        // Emptied first: "123\n" written over "98765\n" would leave "123\n5\n".
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
        }
    }
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
