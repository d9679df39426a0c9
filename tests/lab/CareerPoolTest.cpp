/*
 * Runs small jobs through the pool and compares what the listener was told with what the jobs did.
 * A job is a callable that gets a sink for its lines and a stop flag; it returns empty text for
 * success and a message for failure. Heard supplies the listener and keeps the lines and finished
 * jobs it reports. Jobs that wait also poll the stop flag, because that is how they learn that the
 * run is ending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lab/CareerPool.h"

namespace lab {
namespace {

using Job = CareerPool::Job;
using Sink = CareerPool::LineSink;

// Writes `lines`, one after the other.
Job Writes(std::vector<std::string> lines) {
    // The lines are moved into the closure, so the job owns them after Writes has returned.
    return [lines = std::move(lines)](const Sink& emit, const std::atomic<bool>&) {
        for (const std::string& l : lines) emit(l);
        return std::string();
    };
}

// The callbacks hold `this`, so a Heard must stay alive and in place until Run returns. Its
// vectors have no lock and rely on being filled from one thread, which offThread checks for the
// lines.
struct Heard {
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::vector<std::size_t> done;
    std::thread::id thread;
    bool offThread = false;

    CareerPool::Listener Listener() {
        CareerPool::Listener l;
        // Taken when the listener is made, so Listener() has to be called on the thread that will
        // call Run.
        thread = std::this_thread::get_id();
        l.onLine = [this](std::size_t job, std::string_view line) {
            // Once set, the flag stays set: later lines on the right thread cannot hide one heard
            // elsewhere.
            offThread |= std::this_thread::get_id() != thread;
            lines.emplace_back(job, std::string(line));
        };
        l.onDone = [this](std::size_t job) { done.push_back(job); };
        return l;
    }
    std::vector<std::string> Of(std::size_t job) const {
        std::vector<std::string> out;
        for (const auto& [j, line] : lines)
            if (j == job) out.push_back(line);
        return out;
    }
};

TEST(CareerPool, HandsOnEveryLineOfEveryJobWithItsIndexOnTheCallingThread) {
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        Heard heard;
        const std::string error =
            CareerPool::Run({Writes({"a", "b"}), Writes({"c"}), Writes({}), Writes({"d", "e", "f"})},
                            {"j0", "j1", "j2", "j3"}, threads, heard.Listener());
        EXPECT_EQ(error, "");
        EXPECT_EQ(heard.Of(0), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(heard.Of(1), (std::vector<std::string>{"c"}));
        EXPECT_EQ(heard.Of(3), (std::vector<std::string>{"d", "e", "f"})) << "each job's lines in its order";
        EXPECT_EQ(heard.lines.size(), 6u);
        EXPECT_FALSE(heard.offThread) << "the listener hears on the thread that called Run";
        // With three threads the jobs may finish in any order, so the indices are sorted first.
        // Job 2 writes no line and must still be reported done.
        std::sort(heard.done.begin(), heard.done.end());
        EXPECT_EQ(heard.done, (std::vector<std::size_t>{0, 1, 2, 3}));
    }
}

TEST(CareerPool, RunsAsManyAtOnceAsItIsGiven) {
    // Each of three jobs waits until all three have started: only three at once can finish.
    std::atomic<int> started{0};
    auto meets = [&](const Sink&, const std::atomic<bool>& stop) {
        ++started;
        // The deadline turns a pool that runs fewer than three at once into the failure "alone"
        // instead of a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (started.load() < 3 && !stop.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return started.load() >= 3 ? std::string() : std::string("alone");
    };
    Heard heard;
    EXPECT_EQ(CareerPool::Run({meets, meets, meets}, {"a", "b", "c"}, 3, heard.Listener()), "");
    EXPECT_EQ(heard.done.size(), 3u);
}

TEST(CareerPool, AFailingJobStopsTheOthersAndIsNamed) {
    // The second waits until it is stopped; the third never starts.
    std::atomic<bool> thirdRan{false};
    // Two threads take the first two jobs. The first fails at once, and unless that raises the
    // stop flag the second loops for ever.
    const std::vector<Job> jobs = {
        [](const Sink& emit, const std::atomic<bool>&) {
            emit("before");
            return std::string("broken data");
        },
        [](const Sink&, const std::atomic<bool>& stop) {
            while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::string("stopped");
        },
        [&](const Sink&, const std::atomic<bool>&) {
            thirdRan = true;
            return std::string();
        },
    };
    Heard heard;
    const std::string error = CareerPool::Run(jobs, {"plan seed 1", "plan seed 2", "plan seed 3"}, 2, heard.Listener());
    EXPECT_EQ(error, "plan seed 1: broken data") << "the failure that stopped the others, not theirs";
    EXPECT_EQ(heard.Of(0), std::vector<std::string>{"before"});
    // Neither the failed job nor the stopped one counts as done.
    EXPECT_TRUE(heard.done.empty());
    EXPECT_FALSE(thirdRan);

    Heard thrown;
    const std::string threw = CareerPool::Run(
        {[](const Sink&, const std::atomic<bool>&) -> std::string { throw std::runtime_error("no memory"); }},
        {"plan seed 4"}, 1, thrown.Listener());
    // An exception that escapes a std::thread ends the whole program, so the pool has to catch it
    // and turn its what() into the job's message.
    EXPECT_EQ(threw, "plan seed 4: stopped by an unexpected error: no memory");
}

TEST(CareerPool, TheListenersStopEndsEveryJob) {
    // Atomic because two jobs may add to it at the same moment.
    std::atomic<int> stopped{0};
    auto waits = [&](const Sink&, const std::atomic<bool>& stop) {
        while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++stopped;
        return std::string("stopped");
    };
    Heard heard;
    CareerPool::Listener listener = heard.Listener();
    int ticks = 0;
    listener.onTick = [&] { ++ticks; };
    listener.stop = [&] { return ticks >= 2; };
    EXPECT_EQ(CareerPool::Run({waits, waits, waits}, {"a", "b", "c"}, 2, listener), "")
        << "a stop asked for is no failure of a job";
    EXPECT_EQ(stopped.load(), 2) << "the two running end; the third never starts";
}

// A crash in one career ends the program as the signal would, and first names what was playing.
TEST(CareerPoolDeathTest, ACrashNamesTheCareersPlayingThen) {
    // This style runs the test program afresh for the dying child instead of carrying on from a
    // bare fork, which matters because the statement starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Job crashes = [](const Sink&, const std::atomic<bool>&) -> std::string {
        std::raise(SIGSEGV);
        return "";
    };
    // The expected text is a regular expression, hence the escaped parentheses; it is matched
    // against the child's standard error. The empty braces pass a listener without callbacks.
    EXPECT_DEATH(CareerPool::Run({crashes}, {"balanced seed 3 on base"}, 1, {}),
                 "a career crashed \\(signal 11\\); playing then:\n  balanced seed 3 on base\n");
}

}  // namespace
}  // namespace lab
