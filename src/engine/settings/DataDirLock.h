#pragma once

#include <filesystem>
#include <string>

namespace engine {

// An exclusive hold on a data folder for as long as the object lives, so that two copies of the
// game never write over each other's progress. It is an advisory lock (flock) on a file in the
// folder: the system lets it go when the process ends, however it ends.
class DataDirLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    enum class State {
        Held,         // this process holds the folder
        HeldElsewhere,  // another process holds it: do not touch the folder
        Unavailable,  // no lock can be taken here (a folder that cannot be written); nothing held
    };

    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return state_; }
    // What went wrong, for HeldElsewhere and Unavailable; names the folder.
    const std::string& message() const { return message_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string message_;
};

}  // namespace engine
