/*
 * Runs WorkerPool on real shell children and checks what reaches the listener and the error string
 * Run returns, which is empty on success. Shell builds the command lines, and Heard keeps the
 * lines and the finished indices for the checks after Run. The last tests cover failing children
 * and processes a child leaves behind; Gone looks for those in /proc, which ties that check to
 * Linux.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/TempDir.h"
#include "lab/WorkerPool.h"

namespace lab {
namespace {

std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

struct Heard {
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::vector<std::size_t> done;

    // The callbacks hold this, so the Heard must stay in place until Run returns. A line is copied
    // because a view does not own its bytes. Nothing locks the vectors: the callbacks must not run
    // at the same time.
    WorkerPool::Listener Listener() {
        WorkerPool::Listener l;
        l.onLine = [this](std::size_t run, std::string_view line) { lines.emplace_back(run, std::string(line)); };
        l.onDone = [this](std::size_t run) { done.push_back(run); };
        return l;
    }
};

TEST(WorkerPool, HandsOnEveryLineOfEveryChildWithItsIndex) {
    Heard heard;
    // The doubled backslash leaves \n for the shell's printf to turn into a line break. The text
    // after it ends without one and must still arrive as a line.
    const std::string error = WorkerPool::Run({Shell("echo a; echo b"), Shell("printf 'c\\nno newline at the end'")},
                                              1, heard.Listener());
    EXPECT_EQ(error, "");
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {0, "a"}, {0, "b"}, {1, "c"}, {1, "no newline at the end"}};
    EXPECT_EQ(heard.lines, expected) << "one job runs the children one after the other";
    EXPECT_EQ(heard.done, (std::vector<std::size_t>{0, 1}));
}

TEST(WorkerPool, RunsSeveralAtOnce) {
    // Each child waits for the one after it to have started: only three at once finish.
    engine::testing::TempDir dir;
    auto waitFor = [&](const char* file) {
        return "while [ ! -e " + (dir / file).string() + " ]; do sleep 0.01; done; ";
    };
    Heard heard;
    // With only two jobs this would hang, not fail: child 0 waits for file 1 from child 1, which
    // waits for file 2 from a child 2 that never starts.
    const std::string error = WorkerPool::Run({Shell(waitFor("1") + "echo 0"),
                                               Shell("touch " + (dir / "1").string() + "; " + waitFor("2") + "echo 1"),
                                               Shell("touch " + (dir / "2").string() + "; echo 2")},
                                              3, heard.Listener());
    EXPECT_EQ(error, "");
    EXPECT_EQ(heard.done.size(), 3u);
}

TEST(WorkerPool, AFailingChildStopsTheOthersAndIsNamed) {
    Heard heard;
    std::string error = WorkerPool::Run({Shell("exit 3"), Shell("sleep 30")}, 2, heard.Listener());
    // The error names the command with its words joined by spaces. Neither the failed child nor
    // the stopped sleeper may count as done.
    EXPECT_NE(error.find("/bin/sh -c exit 3: exited with 3"), std::string::npos) << error;
    EXPECT_TRUE(heard.done.empty());

    error = WorkerPool::Run({Shell("kill -KILL $$")}, 1, heard.Listener());
    EXPECT_NE(error.find("killed by signal 9"), std::string::npos) << error;

    error = WorkerPool::Run({{"/no/such/program"}}, 1, heard.Listener());
    EXPECT_NE(error, "") << "a program that cannot start fails the pool";
}

// Whether process `pid` has gone (a zombie waiting for its new parent counts as gone).
bool Gone(const std::string& pid) {
    // Looks up to 500 times, 10 ms apart, since a killed process takes a moment to vanish. These 5
    // s are well below the sleeper's 30 s.
    for (int i = 0; i < 500; ++i) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        // The line reads like "42 (sleep) Z 1". The name may itself hold spaces or brackets, so
        // the last bracket is sought, and the state letter stands two places after it.
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(WorkerPool, WhatAChildLeftRunningIsStoppedWithIt) {
    // Each child starts a sleeper that holds its output open, then ends: the pool must not wait
    // for the sleeper's pipe, and the sleeper must not outlive its child.
    engine::testing::TempDir dir;
    for (const char* end : {"exit 3", "echo done"}) {
        const std::string pidFile = (dir / "pid").string();
        Heard heard;
        // $! is the pid of the job just put in the background. It goes to a file, which keeps it
        // out of the child's output, and > replaces the pid of the round before.
        const std::string error =
            WorkerPool::Run({Shell("sleep 30 & echo $! >" + pidFile + "; " + end)}, 1, heard.Listener());
        EXPECT_EQ(error.empty(), std::string(end) == "echo done") << end << ": " << error;
        std::ifstream in(pidFile);
        std::string pid;
        ASSERT_TRUE(std::getline(in, pid)) << end;
        EXPECT_TRUE(Gone(pid)) << end << ": the sleeper " << pid << " outlived its child";
        if (std::string(end) == "echo done") {
            ASSERT_EQ(heard.lines.size(), 1u);
            EXPECT_EQ(heard.lines[0].second, "done");
        }
    }
}

}  // namespace
}  // namespace lab
