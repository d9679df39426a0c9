/*
 * Collects logged messages for as long as the object lives, by registering itself with Debug,
 * whose Write calls Record. Write holds Debug's mutex during that call and Record then takes
 * mutex_, so code holding mutex_ must not log. The queries take only mutex_ and return copies or
 * plain results.
 */
#include "engine/log/LogCapture.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace engine {

LogCapture::LogCapture() { Debug::Attach(this); }

// thread_ and keep_ are set before Attach, since other threads may call Record as soon as it
// registers.
LogCapture::LogCapture(ThisThread tail) : thread_(std::this_thread::get_id()), keep_(tail.keep) { Debug::Attach(this); }

// Detaching comes before the members are destroyed, so Record cannot run on a dead deque or mutex.
LogCapture::~LogCapture() { Debug::Detach(this); }

void LogCapture::Record(LogLevel level, std::string_view message) {
    // Record runs on the thread that logs, so this compares the logger with the tail's maker.
    if (thread_ && *thread_ != std::this_thread::get_id()) return;
    std::lock_guard lock(mutex_);
    // A full tail drops its oldest entry first; a capture without a thread grows until Clear.
    if (thread_ && entries_.size() >= keep_ && !entries_.empty()) entries_.pop_front();
    entries_.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const LogEntry& entry : entries_) lines.push_back(entry.Line());
    return lines;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.message.find(text) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const LogEntry& entry) { return entry.level == level; }));
}

std::size_t LogCapture::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
