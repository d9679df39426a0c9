#include "lab/CareerPool.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace lab {
namespace {

// What each thread of the pool plays, for the handler of a fatal signal, which knows no engine
// and no pool: a crash in one career ends the whole program, and this names the careers it took.
constexpr std::size_t kMostThreads = 1024;
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct CrashNote {
    std::array<std::atomic<const char*>, kMostThreads> playing{};
    std::array<struct sigaction, kFatalSignals.size()> previous{};
};
CrashNote gCrashNote;

void WriteAll(const char* text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

extern "C" void OnFatalSignal(int signal) {
    // Only what a signal handler may call: write, sigaction, raise.
    char number[12] = {};
    int i = 10;
    for (int s = signal; s > 0 && i > 0; s /= 10) number[i--] = static_cast<char>('0' + s % 10);
    WriteAll("\nturret-defence-lab: a career crashed (signal ");
    WriteAll(number + i + 1);
    WriteAll("); playing then:\n");
    for (const std::atomic<const char*>& slot : gCrashNote.playing)
        if (const char* name = slot.load(std::memory_order_acquire)) {
            WriteAll("  ");
            WriteAll(name);
            WriteAll("\n");
        }
    // On with what was there before (the default, or a sanitizer's report).
    for (std::size_t s = 0; s < kFatalSignals.size(); ++s)
        if (kFatalSignals[s] == signal) sigaction(signal, &gCrashNote.previous[s], nullptr);
    raise(signal);
}

class CrashNoteInstalled {
public:
    CrashNoteInstalled() {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t s = 0; s < kFatalSignals.size(); ++s)
            sigaction(kFatalSignals[s], &action, &gCrashNote.previous[s]);
    }
    ~CrashNoteInstalled() {
        for (std::size_t s = 0; s < kFatalSignals.size(); ++s)
            sigaction(kFatalSignals[s], &gCrashNote.previous[s], nullptr);
        for (auto& slot : gCrashNote.playing) slot.store(nullptr, std::memory_order_release);
    }
    CrashNoteInstalled(const CrashNoteInstalled&) = delete;
    CrashNoteInstalled& operator=(const CrashNoteInstalled&) = delete;
};

// What the jobs have handed over and the calling thread has not taken yet.
struct Outbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<std::string>> lines;  // by job
    std::vector<char> finished;                   // by job: 1 once it has returned
    std::vector<std::string> errors;              // by job
    std::size_t running = 0;                      // threads still at work
};

}  // namespace

std::string CareerPool::Run(const std::vector<Job>& jobs, const std::vector<std::string>& names, int threads,
                            const Listener& listener) {
    const std::size_t count = jobs.size();
    const std::size_t workers = std::min<std::size_t>({count, static_cast<std::size_t>(std::max(1, threads)), kMostThreads});
    Outbox box;
    box.lines.resize(count);
    box.finished.assign(count, 0);
    box.errors.resize(count);
    box.running = workers;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    // The job whose failure stopped the others (what the jobs stopped by it say does not count).
    std::atomic<std::size_t> failed{count};

    const CrashNoteInstalled note;
    auto work = [&](std::size_t slot) {
        for (std::size_t i; !stop.load(std::memory_order_acquire) && (i = next.fetch_add(1)) < count;) {
            gCrashNote.playing[slot].store(names[i].c_str(), std::memory_order_release);
            const LineSink emit = [&box, i](std::string_view line) {
                std::lock_guard lock(box.mutex);
                box.lines[i].emplace_back(line);
            };
            std::string error;
            try {
                error = jobs[i](emit, stop);
            } catch (const std::exception& e) {
                error = std::string("stopped by an unexpected error: ") + e.what();
            }
            gCrashNote.playing[slot].store(nullptr, std::memory_order_release);
            if (!error.empty() && !stop.exchange(true, std::memory_order_acq_rel)) failed.store(i);
            std::lock_guard lock(box.mutex);
            box.errors[i] = std::move(error);
            box.finished[i] = 1;
            box.changed.notify_one();
        }
        std::lock_guard lock(box.mutex);
        --box.running;
        box.changed.notify_one();
    };
    std::vector<std::thread> pool;
    pool.reserve(workers);
    for (std::size_t t = 0; t < workers; ++t) pool.emplace_back(work, t);

    // The calling thread hands on what arrives until every thread is done.
    std::vector<std::vector<std::string>> taken(count);
    std::vector<char> told(count, 0);
    for (bool last = false; !last;) {
        std::vector<std::size_t> done;
        {
            std::unique_lock lock(box.mutex);
            box.changed.wait_for(lock, std::chrono::milliseconds(100));
            last = box.running == 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (!box.lines[i].empty()) std::swap(taken[i], box.lines[i]);
                if (box.finished[i] && !told[i]) done.push_back(i);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            for (const std::string& line : taken[i])
                if (listener.onLine) listener.onLine(i, line);
            taken[i].clear();
        }
        for (std::size_t i : done) {
            told[i] = 1;
            if (box.errors[i].empty() && listener.onDone) listener.onDone(i);
        }
        if (listener.onTick) listener.onTick();
        if (listener.stop && listener.stop()) stop.store(true, std::memory_order_release);
    }
    for (std::thread& t : pool) t.join();
    const std::size_t f = failed.load();
    return f < count ? names[f] + ": " + box.errors[f] : "";
}

}  // namespace lab
