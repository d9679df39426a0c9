/*
 * Hands each message to the attached captures, then puts its line form into a bounded buffer of
 * recent lines, stderr and an optional log file. All of this lives in one LogState, and the
 * functions that touch it lock its mutex themselves. That mutex is not recursive, so code that
 * holds it must not log or call another of these functions. Captures are kept as raw pointers,
 * which LogCapture's constructors and destructor add and remove.
 */
#include "engine/log/Debug.h"

#include "engine/log/LogCapture.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <typeinfo>

namespace engine {
namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Exception: return spdlog::level::critical;
    }
    // Reached only by a value outside the four enumerators.
    return spdlog::level::info;
}

// Everything below is guarded by one mutex, so the sinks need no locking of their own and the
// file, stderr, the recent buffer and the captures all see messages in the same order.
struct LogState {
    std::mutex mutex;
    std::deque<std::string> recent;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::sinks::stderr_sink_st> stderrSink;
    std::shared_ptr<spdlog::sinks::basic_file_sink_st> fileSink;
    std::filesystem::path filePath;
    bool stderrEnabled = true;

    LogState() : stderrSink(std::make_shared<spdlog::sinks::stderr_sink_st>()) {
        // The text alone, because the line already begins with its level, such as "[info] ".
        stderrSink->set_pattern("%v");
    }
};

// Never destroyed: threads and static destructors may still log while the program exits.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, so the text is copied into name before the free. On
    // failure the raw type name is used, and free accepts a null pointer.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

// typeid on a reference to a polymorphic class yields the dynamic type, so a runtime_error passed
// as std::exception is still logged under its own name.
void Debug::LogException(const std::exception& exception) {
    Write(LogLevel::Exception, TypeName(typeid(exception)) + ": " + exception.what());
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Built before the mutex is taken, so other threads do not wait for the formatting.
    std::string line = LogEntry{level, std::string(message)}.Line();

    std::lock_guard lock(state.mutex);
    for (LogCapture* capture : state.captures) capture->Record(level, message);

    if (state.recent.size() == kRecentCapacity) state.recent.pop_front();
    state.recent.push_back(line);

    // msg only views the characters of line, so line has to outlive both sink calls.
    spdlog::details::log_msg msg(spdlog::source_loc{}, spdlog::string_view_t{}, ToSpdlog(level),
                                 spdlog::string_view_t(line.data(), line.size()));
    try {
        if (state.stderrEnabled) state.stderrSink->log(msg);
        if (state.fileSink) {
            state.fileSink->log(msg);
            // A crash right after an error is exactly when the line is needed in the file.
            state.fileSink->flush();
        }
    } catch (const std::exception&) {
        // A full disk must not take the game down with it; the line is still in memory.
    }
}

bool Debug::OpenLogFile(const std::filesystem::path& dir) {
    LogState& state = State();
    const std::filesystem::path path = dir / kLogFileName;
    std::string failure;
    {
        std::lock_guard lock(state.mutex);
        // Opening the same path again keeps the current file. Going on would move the running log
        // to game.prev.log and start an empty one.
        if (state.fileSink && state.filePath == path) return true;
        // From here the earlier file is closed. If the new one fails to open, fileSink stays null
        // and LogFilePath returns an empty path.
        state.fileSink.reset();
        state.filePath.clear();

        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (std::filesystem::exists(path, ec)) {
            std::filesystem::rename(path, dir / "game.prev.log", ec);
        }
        try {
            auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path.string(), true);
            sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %v");
            state.fileSink = std::move(sink);
            state.filePath = path;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Reported after the block has released the mutex, because LogError ends in Write, which locks
    // it again and would deadlock.
    if (!failure.empty()) {
        LogError("[Debug] cannot open the log file " + path.string() + ": " + failure);
        return false;
    }
    return true;
}

void Debug::CloseLogFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.fileSink.reset();
    state.filePath.clear();
}

std::filesystem::path Debug::LogFilePath() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.filePath;
}

std::vector<std::string> Debug::RecentLines(std::size_t n) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Capped so the start iterator stays inside the buffer: with 3 lines held, n = 10 gives all 3
    // and n = 2 gives the last 2.
    n = std::min(n, state.recent.size());
    return {state.recent.end() - static_cast<std::ptrdiff_t>(n), state.recent.end()};
}

void Debug::ClearRecent() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.recent.clear();
}

void Debug::SetStderrEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

bool Debug::StderrEnabled() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.stderrEnabled;
}

void Debug::WriteWiringError(std::string_view message) {
    // Written before the check, so the captures and an open log file have the message even if the
    // process aborts below.
    Write(LogLevel::Error, message);
#ifndef NDEBUG
    bool listened;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        listened = std::any_of(state.captures.begin(), state.captures.end(),
                               [](const LogCapture* c) { return !c->thread_; });  // a tail does not listen
    }
    if (!listened) {
        // Printed directly, so the reason for the stop shows even when stderr logging is switched
        // off. The precision is needed because a string_view need not end in a null.
        std::fprintf(stderr, "scene wiring fault (debug builds stop here): %.*s\n", static_cast<int>(message.size()),
                     message.data());
        std::abort();
    }
#endif
}

void Debug::Attach(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(capture);
}

// Waits for a Write in progress, so once this returns no thread is still calling Record on the
// capture.
void Debug::Detach(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, capture);
}

}  // namespace engine
