#pragma once
// Child processes that play the runs, a few at a time. Each run is a process of its own, so every
// run starts from a fresh game (the engine and the game keep process-wide state) and its figures
// depend on its plan and seed alone, however many run beside it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

class WorkerPool {
public:
    using LineSink = std::function<void(std::size_t run, std::string_view line)>;

    struct Listener {
        LineSink onLine;                          // a line a child wrote to its standard output
        std::function<void(std::size_t)> onDone;  // a child exited with 0
        std::function<void()> onTick;             // at least every 100 ms
        std::function<bool()> stop;               // asked as often: true stops every child
    };

    // Runs commands[i] (a program and its arguments) for every i, at most `jobs` at a time, in
    // the order given, and tells `listener` what they write, as it arrives. A child that exits
    // with a failure, or is killed, stops the others: the result names it. Returns "" when every
    // child exited with 0. Every child runs in a process group of its own, which is stopped as
    // a whole.
    static std::string Run(const std::vector<std::vector<std::string>>& commands, int jobs, const Listener& listener);
};

}  // namespace lab
