/*
 * Checks how text patterns with numbered placeholders are filled and which patterns are refused.
 * FormatPattern does not throw on a bad pattern: it logs an error and returns the pattern as it
 * was, so those tests look at both the result and the captured log. CheckFormatPattern judges a
 * pattern without arguments and returns a description of the problem, or nothing if the pattern is
 * acceptable.
 */
#include "engine/text/FormatPattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/CaseName.h"
#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"

namespace engine {
namespace {

using testing::CaseName;

class FormatPatternTest : public ::testing::Test {
protected:
    // The errors are provoked on purpose and read through the capture, so they need not clutter
    // the test output. The switch is static and outlives the fixture, which is why TearDown turns
    // it back on.
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    // GoogleTest builds a new fixture for each test, so the counts of one test do not include
    // entries from another.
    LogCapture log;
};

TEST_F(FormatPatternTest, FillsPositionalPlaceholders) {
    EXPECT_EQ(FormatPattern("Wave {0}", 3), "Wave 3");
    EXPECT_EQ(FormatPattern("{0}/{1}", 2, 5), "2/5");
    EXPECT_EQ(FormatPattern("{1} before {0}", "b", "a"), "a before b");
    EXPECT_EQ(FormatPattern("{0} and {0} again", 7), "7 and 7 again");
    EXPECT_EQ(FormatPattern("{0} wins", std::string("Player")), "Player wins");
    // Surplus arguments are ignored without a log entry, unlike a placeholder that has no
    // argument.
    EXPECT_EQ(FormatPattern("no placeholders", 1, 2), "no placeholders");
    EXPECT_EQ(FormatPattern("{{0}} is literal", 1), "{0} is literal");
    EXPECT_EQ(FormatPattern("[{0:>4}]", 42), "[  42]");
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(FormatPatternTest, NumbersTakeTheirDefaultTextForm) {
    EXPECT_EQ(FormatPattern("{0}%", 12.5), "12.5%");
    // The float must be formatted as a float: widened to double first, it would print as
    // 0.10000000149011612.
    EXPECT_EQ(FormatPattern("{0}", 0.1f), "0.1");
    // Written as a subtraction because 2147483648 does not fit an int, and negating it would give
    // a wider type than the one under test.
    EXPECT_EQ(FormatPattern("{0}", -2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatPattern("{0}", 1e21), "1e+21");
}

TEST_F(FormatPatternTest, ChineseTextRoundTrips) {
    EXPECT_EQ(FormatPattern("第{0}波", 3), "第3波");
    EXPECT_EQ(FormatPattern("剩余复活次数：{0}/{1}", 2, 5), "剩余复活次数：2/5");
    EXPECT_EQ(FormatPattern("{0}分 {1}秒", 2, 5), "2分 5秒");
}

struct MalformedPattern {
    const char* name;
    const char* pattern;
};
std::ostream& operator<<(std::ostream& os, const MalformedPattern& c) { return os << c.name; }

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class FormatPatternMalformed : public FormatPatternTest,
                               public ::testing::WithParamInterface<MalformedPattern> {};

TEST_P(FormatPatternMalformed, LogsAnErrorAndReturnsThePatternUnchanged) {
    const char* pattern = GetParam().pattern;
    // Argument 0 is a number and argument 1 a string, which is what makes "{1:d}" a mismatch and
    // leaves "{2}" without an argument. "{0} of {2}" must come back whole, not with its first
    // placeholder filled.
    EXPECT_EQ(FormatPattern(pattern, 1, "two"), pattern);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, pattern));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatPatternMalformed,
    ::testing::Values(MalformedPattern{"unclosed brace", "Wave {0"},
                      MalformedPattern{"placeholder without an argument", "{0} of {2}"},
                      MalformedPattern{"named placeholder", "Wave {wave}"},
                      MalformedPattern{"stray closing brace", "Wave 0}"},
                      MalformedPattern{"options that do not fit the argument", "{1:d}"},
                      MalformedPattern{"automatic and manual indexing mixed", "{} {0}"},
                      MalformedPattern{"Chinese pattern with a broken placeholder", "第{0波"}),
    [](const auto& info) { return CaseName(info.param.name); });

struct PatternCheck {
    const char* pattern;
    const char* problem;  // nullptr: the game may use it
};
std::ostream& operator<<(std::ostream& os, const PatternCheck& c) { return os << c.pattern; }

class FormatPatternCheck : public ::testing::TestWithParam<PatternCheck> {};

TEST_P(FormatPatternCheck, AllowsOnlyThePlaceholdersTheTextsNeed) {
    const auto problem = CheckFormatPattern(GetParam().pattern);
    if (!GetParam().problem) {
        // The streamed *problem is evaluated only when the expectation fails, that is, when there
        // is a value to read.
        EXPECT_FALSE(problem.has_value()) << *problem;
    } else {
        ASSERT_TRUE(problem.has_value());
        EXPECT_THAT(*problem, ::testing::HasSubstr(GetParam().problem));
    }
}

// 64 is the largest width and precision accepted, so "{0:*^64.2f}" passes and "{0:>65}" does not.
// Byte positions in the messages count from 0: in "0}" the lone brace is at byte 1. Patterns make
// poor test names, so the cases are numbered, and inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatPatternCheck,
    ::testing::Values(PatternCheck{"plain text", nullptr}, PatternCheck{"第{0}波 {1}", nullptr},
                      PatternCheck{"{{0}} }}", nullptr}, PatternCheck{"[{0:>4}]", nullptr},
                      PatternCheck{"{0:*^64.2f}", nullptr}, PatternCheck{"{9:+#08.3e}", nullptr},
                      PatternCheck{"{0:·<8}", nullptr}, PatternCheck{"{0:}", nullptr},
                      PatternCheck{"{0:>2147483647}", "a width above 64"}, PatternCheck{"{0:>65}", "a width above 64"},
                      PatternCheck{"{0:.100f}", "a precision above 64"}, PatternCheck{"{0:.f}", "a precision without"},
                      PatternCheck{"{0:>{1}}", "a placeholder inside a placeholder"},
                      PatternCheck{"{}", "not {0} to {9}"}, PatternCheck{"{10}", "not {0} to {9}"},
                      PatternCheck{"{wave}", "not {0} to {9}"}, PatternCheck{"{0:q}", "options it cannot take"},
                      PatternCheck{"Wave {0", "never closed"}, PatternCheck{"0}", "a lone '}' at byte 1"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Filling this width would take about 2 GB of padding for one digit.
TEST_F(FormatPatternTest, AHugeWidthIsRefusedBeforeAnythingIsAllocated) {
    EXPECT_EQ(FormatPattern("{0:>2147483647}", 1), "{0:>2147483647}");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a width above 64"));
}

TEST_F(FormatPatternTest, NoArgumentsAtAll) {
    EXPECT_EQ(FormatPattern("plain"), "plain");
    EXPECT_EQ(FormatPattern("{0}"), "{0}");
    // The single error belongs to "{0}"; the plain text needs no arguments and logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace engine
