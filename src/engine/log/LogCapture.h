#pragma once

#include "engine/log/LogEntry.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Records every message logged through Debug while it is alive, from any thread, in order.
// Several captures may be alive at once; each sees everything logged during its own life.
class LogCapture {
public:
    LogCapture();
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
    std::vector<LogEntry> entries_;
};

}  // namespace engine
