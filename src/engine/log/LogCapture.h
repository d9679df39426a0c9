#pragma once

#include "engine/log/LogEntry.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Records every message logged through Debug while it is alive, from any thread, in order.
// Several captures may be alive at once; each sees everything logged during its own life.
//
// A tail of this thread (`LogCapture(LogCapture::ThisThread{1000})`) keeps only the last messages
// logged on the thread that made it: what one of several engines running side by side logged. It
// does not count as a test listening for wiring errors.
class LogCapture {
public:
    struct ThisThread {
        std::size_t keep;  // the most messages kept; older ones go
    };

    LogCapture();
    explicit LogCapture(ThisThread tail);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // The entries in line form: "[error] message".
    std::vector<std::string> Lines() const;
    // Whether some message of this level contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    // Whether some message of any level contains `text`.
    bool Contains(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    std::size_t Count() const;
    void Clear();

private:
    friend class Debug;
    void Record(LogLevel level, std::string_view message);

    mutable std::mutex mutex_;
    std::deque<LogEntry> entries_;
    std::optional<std::thread::id> thread_;  // a tail: the thread whose messages it keeps
    std::size_t keep_ = 0;
};

}  // namespace engine
