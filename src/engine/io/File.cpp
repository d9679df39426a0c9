/*
 * Reads and replaces whole files through POSIX calls, turning each reported failure into a message
 * that starts with the path. Reading loops until end of file. Writing goes to a temporary
 * neighbour that is filled, synced, closed and then renamed over the target, and that order is
 * what keeps the old content intact until the new is complete. FileDescriptor closes what was
 * opened on early returns.
 */
#include "engine/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string Describe(const std::filesystem::path& path, std::string_view action, int error) {
    return path.string() + ": " + std::string(action) + ": " + std::strerror(error);
}

// Closes the descriptor on every path out, keeping errno as the failing call left it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            int saved = errno;
            ::close(fd_);
            errno = saved;
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closing can report a deferred write error, so writers close explicitly and check.
    bool Close() {
        int fd = fd_;
        // Forgetting the number first stops the destructor from closing it again, when it might
        // already belong to another open file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A write may take just part of the data: if 4096 of 10000 bytes go out, the loop continues with
// the remaining 5904. An interrupted call is retried, and on false errno still holds the cause.
bool WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file stays in the target's folder because rename cannot cross file systems. Process id and
// counter keep concurrent writers apart: "save.json" becomes ".save.json.tmp-812-0", then "-1" on
// the next call.
std::filesystem::path TempPathBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::string name = path.filename().string();
    name.insert(0, 1, '.');
    name += ".tmp-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    return path.parent_path() / name;
}

}  // namespace

IoResult<std::string> File::ReadAllText(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return IoResult<std::string>::Failure(Describe(path, "cannot read", errno));

    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return IoResult<std::string>::Failure(Describe(path, "cannot read", errno));
    // Opening a folder read-only succeeds, so it is caught here with a clearer message than the
    // read would give.
    if (S_ISDIR(info.st_mode)) return IoResult<std::string>::Failure(path.string() + ": cannot read: is a folder");

    std::string text;
    // The size is just a hint to save reallocations; the loop below decides where the text ends.
    if (info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return IoResult<std::string>::Failure(Describe(path, "cannot read", errno));
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return IoResult<std::string>::Success(std::move(text));
}

IoStatus File::WriteAllText(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path temp = TempPathBeside(path);
    // O_EXCL refuses a name that already exists instead of writing into that file.
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.Valid()) return IoStatus::Failure(Describe(path, "cannot write", errno));

    auto fail = [&](std::string_view action) {
        // The message is built before unlink, which could overwrite errno.
        IoStatus status = IoStatus::Failure(Describe(path, action, errno));
        ::unlink(temp.c_str());
        return status;
    };
    if (!WriteFully(fd.Get(), text)) return fail("cannot write");
    // Syncing has to come before the rename, or a crash could leave the final name on incomplete
    // data.
    if (::fsync(fd.Get()) != 0) return fail("cannot sync");
    if (!fd.Close()) return fail("cannot write");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");

    // The rename itself is only durable once the folder's entry is on disk.
    std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    FileDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Valid()) ::fsync(dirFd.Get());
    return IoStatus::Success();
}

bool File::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
