#pragma once

#include "engine/log/LogEntry.h"

#include <fmt/format.h>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogCapture;

// The debug log. Every message goes to stderr (unless switched off), to "game.log" in the data
// folder once OpenLogFile has been called, to a buffer of the most recent lines, and to every
// live LogCapture. Safe to call from any thread.
class Debug {
public:
    static constexpr std::size_t kRecentCapacity = 1000;
    static constexpr const char* kLogFileName = "game.log";

    static void Log(std::string_view message) { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }
    static void LogException(std::string_view message) { Write(LogLevel::Exception, message); }
    // Logs the exception's type and text, e.g. "std::runtime_error: disk full".
    static void LogException(const std::exception& exception);

    // fmt-style forms: Debug::Log("[Lamp] burnt out after {} blinks", blinks). They need at least
    // one argument, so a plain string always takes the verbatim overload above (no brace parsing).
    template <class A, class... Args>
    static void Log(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }
    template <class A, class... Args>
    static void LogWarning(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }
    template <class A, class... Args>
    static void LogError(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }
    template <class A, class... Args>
    static void LogException(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        Write(LogLevel::Exception, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }

    // A scene built wrong: a reference the scene builder should have set is missing, a template
    // lacks the component its user needs. Logged as an error, the caller then goes on as well as
    // it can (release builds keep the game playable); a debug build stops at once so the builder's
    // mistake is found where it was made, unless a LogCapture is listening (a test that checks
    // the fault is reported).
    static void LogWiringError(std::string_view message) { WriteWiringError(message); }
    template <class A, class... Args>
    static void LogWiringError(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        WriteWiringError(fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Starts writing to DIR/game.log as well. The previous run's log is kept as game.prev.log.
    // Returns false (and logs an error) when the file cannot be opened; logging goes on without it.
    static bool OpenLogFile(const std::filesystem::path& dir);
    static void CloseLogFile();
    // The file in use, or empty when there is none.
    static std::filesystem::path LogFilePath();

    // The last n lines ("[info] message"), oldest first; fewer when fewer were logged.
    static std::vector<std::string> RecentLines(std::size_t n);
    static void ClearRecent();

    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();

private:
    static void WriteWiringError(std::string_view message);
    friend class LogCapture;
    static void Attach(LogCapture* capture);
    static void Detach(LogCapture* capture);
};

}  // namespace engine
