#pragma once
// Careers played on threads of the lab's own process, a few at a time. Each plays on an engine of
// its own, and two engines share nothing (the engine's context), so a career's figures depend on
// its plan and seed alone, however many run beside it.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

class CareerPool {
public:
    // Where a job writes its lines, one at a time, from its own thread.
    using LineSink = std::function<void(std::string_view line)>;
    // Plays one job on the thread it is called on: what it writes goes to `emit`; it returns why
    // it failed, or "". It ends early once `stop` turns true.
    using Job = std::function<std::string(const LineSink& emit, const std::atomic<bool>& stop)>;

    struct Listener {
        std::function<void(std::size_t job, std::string_view line)> onLine;  // a line a job wrote
        std::function<void(std::size_t)> onDone;  // a job succeeded (after its last line)
        std::function<void()> onTick;             // at least every 100 ms
        std::function<bool()> stop;               // asked as often: true stops every job
    };

    // Runs jobs[i] for every i, at most `threads` at a time, in the order given, and tells
    // `listener` on the calling thread what they write, as it arrives (each job's lines in their
    // order). A job that fails, or throws, stops the others: the result names it by names[i].
    // Returns "" when every job succeeded. While it runs, a fatal signal in a job (a crash) says
    // which jobs were playing before the program ends as the signal ends it.
    static std::string Run(const std::vector<Job>& jobs, const std::vector<std::string>& names, int threads,
                           const Listener& listener);
};

}  // namespace lab
