#pragma once
// What the saved-settings tests do to the store's file from outside: another program's SQL, its
// locks, and faults in the system calls SQLite writes with.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/types.h>

#include <csignal>
#include <cerrno>
#include <filesystem>
#include <string>

namespace engine::testing {

// Runs SQL on a file with a separate connection, as another program would.
inline void RawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Another program holds the file for as long as it lives: its write lock, or (exclusive) the
// whole file, as SQLite's locking_mode EXCLUSIVE does.
class LockHolder {
public:
    enum Kind { Write, Exclusive };
    LockHolder(const std::filesystem::path& file, Kind kind) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        const char* sql = kind == Write ? "BEGIN IMMEDIATE"
                                        : "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;";
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Replaces the write calls of SQLite's file layer (pwrite64 and write) in this process for as
// long as it lives: every call fails as on a full disk, or the process is killed at the Nth
// call, or the calls are only counted.
class WriteFault {
public:
    enum class Mode { Count, NoSpace, KillAtCall };

    explicit WriteFault(Mode mode, long killAt = 0) {
        state().mode = mode;
        state().killAt = killAt;
        state().calls = 0;
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        state().pwrite = reinterpret_cast<Pwrite>(vfs->xGetSystemCall(vfs, "pwrite64"));
        state().write = reinterpret_cast<WriteCall>(vfs->xGetSystemCall(vfs, "write"));
        EXPECT_TRUE(state().pwrite && state().write) << "this SQLite writes with other calls";
        vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&FaultyPwrite));
        vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&FaultyWrite));
    }
    ~WriteFault() {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(state().pwrite));
        vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(state().write));
    }
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

    // Write calls so far.
    long Calls() const { return state().calls; }
    // From now on the calls go through (space came back).
    void Heal() { state().mode = Mode::Count; }

private:
    using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);
    using WriteCall = ssize_t (*)(int, const void*, size_t);
    struct State {
        Mode mode = Mode::Count;
        long killAt = 0;
        long calls = 0;
        Pwrite pwrite = nullptr;
        WriteCall write = nullptr;
    };
    static State& state() {
        static State s;
        return s;
    }
    // True when the call must fail.
    static bool Hit() {
        State& s = state();
        ++s.calls;
        if (s.mode == Mode::KillAtCall && s.calls == s.killAt) std::raise(SIGKILL);
        if (s.mode != Mode::NoSpace) return false;
        errno = ENOSPC;
        return true;
    }
    static ssize_t FaultyPwrite(int fd, const void* data, size_t n, off_t at) {
        return Hit() ? -1 : state().pwrite(fd, data, n, at);
    }
    static ssize_t FaultyWrite(int fd, const void* data, size_t n) { return Hit() ? -1 : state().write(fd, data, n); }
};

}  // namespace engine::testing
