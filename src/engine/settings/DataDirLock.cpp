#include "engine/settings/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// The process id the holder wrote into the file, or "" when there is none to read.
std::string HolderOf(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    if (n <= 0) return {};
    std::string_view id(text, static_cast<std::size_t>(n));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.remove_suffix(1);
    if (id.empty()) return {};
    for (char c : id)
        if (c < '0' || c > '9') return {};
    return std::string(id);
}

// The inode of an open file or of a path; 0 when there is none.
std::uint64_t InodeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}
std::uint64_t InodeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

}  // namespace

DataDirLock::DataDirLock(const std::filesystem::path& dir) : dir_(dir) { Take(); }

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    if (dirFd_ >= 0) ::close(dirFd_);
    fd_ = dirFd_ = -1;
}

void DataDirLock::HeldByAnother() {
    state_ = State::HeldElsewhere;
    const std::string holder = HolderOf(dir_ / kFileName);
    message_ = "another copy of the game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
               " is using the data folder " + dir_.string() +
               "; close it first, or start this one with another --data-dir";
    Release();
}

void DataDirLock::Take() {
    Release();
    // The folder itself is the lock, so that a lock file removed by hand frees nothing. A read
    // descriptor is enough: a read-only folder is held as well.
    dirFd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) {
        state_ = State::Unavailable;
        message_ = "cannot lock the data folder " + dir_.string() + " (" + std::strerror(errno) + ")";
        return;
    }
    if (::flock(dirFd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) return HeldByAnother();
        state_ = State::Unavailable;
        message_ = "cannot lock the data folder " + dir_.string() + " (" + std::strerror(error) + ")";
        Release();
        return;
    }
    dirInode_ = InodeOf(dirFd_);
    state_ = State::Held;
    message_.clear();
    TakeFile();
}

void DataDirLock::TakeFile() {
    const std::filesystem::path file = dir_ / kFileName;
    if (fd_ >= 0) ::close(fd_);
    // instance.lock names the holder for a second copy's message; its lock keeps out copies of
    // the game that lock only the file.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = fd_ >= 0;
    const int createError = errno;
    if (fd_ < 0) fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // The folder is held all the same; only the holder's name cannot be left in it (the
        // cause of the first attempt is the one to tell: the second only finds no file).
        message_ = "cannot write " + file.string() + " (" + std::strerror(createError) + ")";
        fileInode_ = 0;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return HeldByAnother();
    fileInode_ = InodeOf(fd_);
    if (writable) {
        const std::string id = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
        }
    }
}

DataDirLock::Check DataDirLock::Recheck() {
    if (state_ != State::Held) return Check::Held;
    if (InodeOf(dir_) != dirInode_) {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        Take();
        if (state_ != State::Held) return Check::Lost;
        message_ = "the data folder " + dir_.string() + " was deleted while the game ran; it is made again";
        return Check::FolderRemade;
    }
    if (fileInode_ != 0 && InodeOf(dir_ / kFileName) == fileInode_) return Check::Held;
    if (fileInode_ == 0 && fd_ < 0) return Check::Held;  // could not be made at the start either
    TakeFile();  // the folder stays held throughout
    if (state_ != State::Held) return Check::Lost;
    message_ = (dir_ / kFileName).string() + " was removed while the game ran; it is made again";
    return Check::LockFileRemade;
}

}  // namespace engine
