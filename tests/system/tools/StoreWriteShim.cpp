// Preloaded into the game by the crash loop (LD_PRELOAD): counts the calls that write to the saved
// settings (any file whose path holds "settings.sqlite3": the database, its journal, its shared
// memory file) and kills the process with SIGKILL at one of them, before it is made.
//
//   TD_KILL_AT_WRITE=N    kill at the Nth call (from 1); unset or 0: never
//   TD_COUNT_WRITES=FILE  at a normal exit, write the number of calls made to FILE
//
// write, pwrite and their 64-bit forms, writev, pwritev and ftruncate count; what SQLite writes
// through a memory mapping (the shared memory index) cannot be seen and does not count.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> calls{0};

long KillAt() {
    static const long at = [] {
        const char* text = std::getenv("TD_KILL_AT_WRITE");
        return text ? std::strtol(text, nullptr, 10) : 0L;
    }();
    return at;
}

bool IsSettingsFile(int fd) {
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return std::strstr(path, "settings.sqlite3") != nullptr;
}

void Count(int fd) {
    if (!IsSettingsFile(fd)) return;
    const long n = ++calls;
    if (n == KillAt()) ::kill(::getpid(), SIGKILL);
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

struct Report {
    ~Report() {
        const char* file = std::getenv("TD_COUNT_WRITES");
        if (!file || !*file) return;
        if (FILE* out = std::fopen(file, "w")) {
            std::fprintf(out, "%ld\n", calls.load());
            std::fclose(out);
        }
    }
} report;

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t n) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    Count(fd);
    return real(fd, data, n);
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t at) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Count(fd);
    return real(fd, data, n, at);
}

ssize_t pwrite64(int fd, const void* data, size_t n, off64_t at) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    Count(fd);
    return real(fd, data, n, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    static const auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    Count(fd);
    return real(fd, parts, count);
}

ssize_t pwritev(int fd, const struct iovec* parts, int count, off_t at) {
    static const auto real = Next<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    Count(fd);
    return real(fd, parts, count, at);
}

int ftruncate(int fd, off_t length) {
    static const auto real = Next<int (*)(int, off_t)>("ftruncate");
    Count(fd);
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    static const auto real = Next<int (*)(int, off64_t)>("ftruncate64");
    Count(fd);
    return real(fd, length);
}

}  // extern "C"
