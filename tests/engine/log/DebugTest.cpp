/*
 * Checks where a logged line ends up: the recent-lines buffer, any live LogCapture, stderr and the
 * log file on disk. Debug is used through static calls, so its state outlives a single test; the
 * fixture silences stderr and empties the buffer before each test, then closes the file and turns
 * stderr back on afterwards. Most checks hold a LogCapture on the stack and compare exact lines,
 * so the capture must exist before the logging it is meant to see.
 */
#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"

#include "engine/io/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A path that cannot be opened yields an empty string, not an error. A negative match on the
// result would therefore pass for a missing file, so pair it with a positive one.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        Debug::ClearRecent();
    }
    void TearDown() override {
        // A test may return with its log still open, as the log file test does; closing here keeps
        // later tests from writing into that file.
        Debug::CloseLogFile();
        Debug::SetStderrEnabled(true);
    }
};

TEST_F(DebugTest, EachLevelProducesItsLineInTheRecentBufferAndTheCapture) {
    LogCapture capture;
    Debug::Log("[Lamp] on");
    Debug::LogWarning("[Lamp] flicker");
    Debug::LogError("[Lamp] burnt");
    Debug::LogException("[Lamp] shattered");

    EXPECT_THAT(Debug::RecentLines(4), ElementsAre("[info] [Lamp] on", "[warning] [Lamp] flicker",
                                                   "[error] [Lamp] burnt", "[exception] [Lamp] shattered"));
    EXPECT_THAT(capture.Entries(),
                ElementsAre(LogEntry{LogLevel::Info, "[Lamp] on"}, LogEntry{LogLevel::Warning, "[Lamp] flicker"},
                            LogEntry{LogLevel::Error, "[Lamp] burnt"},
                            LogEntry{LogLevel::Exception, "[Lamp] shattered"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "burnt"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "burnt"));
    EXPECT_TRUE(capture.Contains("flicker"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(), 4u);
}

TEST_F(DebugTest, ExceptionObjectIsLoggedWithItsTypeAndText) {
    LogCapture capture;
    Debug::LogException(std::runtime_error("disk full"));
    EXPECT_THAT(capture.Lines(), ElementsAre("[exception] std::runtime_error: disk full"));
}

TEST_F(DebugTest, FormatOverloadsFormatAndPlainStringsStayVerbatim) {
    LogCapture capture;
    Debug::Log("[Lamp] burnt out after {} blinks", 10);
    Debug::LogWarning("{} of {}", 1.5f, "x");
    // A lone std::string is taken as finished text, so its braces survive. The next call does the
    // same with a literal whose braces do not form a valid format field.
    Debug::LogError(std::string("braces {} {0} stay"));
    Debug::Log("literal {not a field}");
    EXPECT_THAT(capture.Lines(), ElementsAre("[info] [Lamp] burnt out after 10 blinks", "[warning] 1.5 of x",
                                             "[error] braces {} {0} stay", "[info] literal {not a field}"));
}

TEST_F(DebugTest, WiringFaultIsAnErrorTheCallerSurvivesWhileACaptureListens) {
    // The live capture is what lets the next call return. Without it, a debug build ends the
    // process, as the death test below expects.
    LogCapture capture;
    Debug::LogWiringError("[Panel] {} has no text widget", "Title");
    EXPECT_THAT(capture.Lines(), ElementsAre("[error] [Panel] Title has no text widget"));
}

#ifndef NDEBUG
TEST_F(DebugTest, WiringFaultStopsADebugBuildWhenNobodyListens) {
    // The statement runs in a child process, so this one carries on. SetUp has switched stderr
    // off, yet the message must still reach the child's stderr for the pattern to match.
    EXPECT_DEATH(Debug::LogWiringError("[Panel] no button"), "scene wiring fault.*\\[Panel\\] no button");
}
#endif

TEST_F(DebugTest, RecentBufferKeepsOnlyTheLastThousandLines) {
    for (int i = 0; i < 1005; ++i) Debug::Log(fmt::format("line {}", i));

    std::vector<std::string> all = Debug::RecentLines(5000);
    ASSERT_EQ(all.size(), Debug::kRecentCapacity);
    EXPECT_EQ(all.front(), "[info] line 5");
    EXPECT_EQ(all.back(), "[info] line 1004");
    // The count picks the newest lines, but they come back oldest first.
    EXPECT_THAT(Debug::RecentLines(2), ElementsAre("[info] line 1003", "[info] line 1004"));
    EXPECT_TRUE(Debug::RecentLines(0).empty());
}

TEST_F(DebugTest, CaptureSeesOnlyWhatIsLoggedDuringItsLife) {
    Debug::Log("before");
    LogCapture outer;
    {
        LogCapture inner;
        Debug::Log("both");
        EXPECT_THAT(inner.Lines(), ElementsAre("[info] both"));
    }
    Debug::Log("outer only");
    EXPECT_THAT(outer.Lines(), ElementsAre("[info] both", "[info] outer only"));
    outer.Clear();
    EXPECT_EQ(outer.Count(), 0u);
}

TEST_F(DebugTest, StderrGetsTheLineUnlessSwitchedOff) {
    Debug::SetStderrEnabled(true);
    ::testing::internal::CaptureStderr();
    Debug::LogWarning("visible");
    Debug::SetStderrEnabled(false);
    Debug::LogWarning("hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] visible\n");
}

TEST_F(DebugTest, LogFileReceivesLinesAndKeepsThePreviousRun) {
    testing::TempDir dir;
    ASSERT_TRUE(Debug::OpenLogFile(dir.Path()));
    EXPECT_EQ(Debug::LogFilePath(), dir / "game.log");
    Debug::Log("first run");
    Debug::LogError("first run failed");
    // The log is still open here, so a line must be readable from disk as soon as the logging call
    // has returned.
    EXPECT_THAT(ReadFile(dir / "game.log"), HasSubstr("] [error] first run failed\n"));

    Debug::CloseLogFile();
    Debug::Log("not in any file");
    // Reopening in the same folder moves the first run's game.log to game.prev.log and starts a
    // fresh game.log.
    ASSERT_TRUE(Debug::OpenLogFile(dir.Path()));
    Debug::Log("second run");

    std::string current = ReadFile(dir / "game.log");
    std::string previous = ReadFile(dir / "game.prev.log");
    EXPECT_THAT(current, HasSubstr("[info] second run"));
    EXPECT_THAT(current, ::testing::Not(HasSubstr("first run")));
    EXPECT_THAT(previous, HasSubstr("[info] first run\n"));
    EXPECT_THAT(previous, ::testing::Not(HasSubstr("not in any file")));
}

TEST_F(DebugTest, UnopenableLogFileIsReportedAndLoggingGoesOn) {
    testing::TempDir dir;
    // The temporary stream closes at the end of this statement, leaving a regular file where
    // OpenLogFile needs a folder.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    LogCapture capture;
    EXPECT_FALSE(Debug::OpenLogFile(dir / "blocker"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (dir / "blocker" / "game.log").string()));
    EXPECT_TRUE(Debug::LogFilePath().empty());
    Debug::Log("still works");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still works"));
}

TEST_F(DebugTest, ConcurrentWritersLoseNothingAndKeepTheirOwnOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) Debug::Log("t{} {}", t, i);
        });
    }
    for (std::thread& thread : threads) thread.join();

    // The 4000 entries exceed the recent buffer's capacity, so the count has to come from the
    // capture, read after every writer has been joined.
    std::vector<LogEntry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    for (const LogEntry& entry : entries) {
        int t = 0, i = 0;
        ASSERT_EQ(std::sscanf(entry.message.c_str(), "t%d %d", &t, &i), 2);
        // next[t] is the number due from thread t. Threads may interleave freely, but each one's
        // own messages must run 0, 1, 2 and so on without a gap or repeat.
        EXPECT_EQ(i, next[t]++) << "thread " << t << " out of order";
    }
}

}  // namespace
}  // namespace engine
