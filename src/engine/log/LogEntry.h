#pragma once

#include <string>
#include <string_view>

namespace engine {

// The four levels of the debug log, as the game names them.
enum class LogLevel { Info, Warning, Error, Exception };

constexpr std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

// One message as it was logged.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;

    // The line form shown by the recent-lines buffer and on stderr: "[warning] message".
    std::string Line() const {
        std::string line;
        line.reserve(message.size() + 12);
        line += '[';
        line += LogLevelName(level);
        line += "] ";
        line += message;
        return line;
    }

    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

}  // namespace engine
