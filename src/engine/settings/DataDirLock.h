#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// An exclusive hold on a data folder for as long as the object lives, so that two copies of the
// game never write over each other's progress. It is an advisory lock (flock) on the folder
// itself and on the file instance.lock in it, which names the holding process: the system lets
// both go when the process ends, however it ends. Removing instance.lock by hand does not free
// the folder; deleting the whole folder does, which Recheck() notices and mends.
class DataDirLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    enum class State {
        Held,           // this process holds the folder
        HeldElsewhere,  // another process holds it: do not touch the folder
        Unavailable,    // no lock can be taken here (a folder that is not there); nothing held
    };
    // What Recheck() found.
    enum class Check {
        Held,            // all as it was
        LockFileRemade,  // instance.lock had been removed; it is made again
        FolderRemade,    // the folder had been deleted; it is made again and held
        Lost,            // the folder was deleted and another copy of the game holds the new one
    };

    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return state_; }
    // What went wrong (for HeldElsewhere and Unavailable) or what Recheck() mended; names the
    // folder and the cause.
    const std::string& message() const { return message_; }

    // Checks that the folder and the lock file are still the ones held, and makes them again
    // when they were deleted. A lock that was never held is left alone (Held). Not thread-safe:
    // call it from one thread at a time.
    Check Recheck();

private:
    void Take();
    void TakeFile();
    void HeldByAnother();
    void Release();

    std::filesystem::path dir_;
    int dirFd_ = -1;
    int fd_ = -1;
    std::uint64_t dirInode_ = 0;
    std::uint64_t fileInode_ = 0;
    State state_ = State::Unavailable;
    std::string message_;
};

}  // namespace engine
