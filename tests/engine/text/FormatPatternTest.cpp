/*
 * Checks FormatPattern both by the text it returns and by what it logs. The fixture mutes stderr
 * and holds a fresh LogCapture for each test, so good patterns can be required to log nothing and
 * a bad one to log a single error. Broken patterns run as the parameters of one shared test, which
 * expects them back unformatted.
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
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }
    LogCapture log;
};

TEST_F(FormatPatternTest, FillsPositionalPlaceholders) {
    EXPECT_EQ(FormatPattern("Wave {0}", 3), "Wave 3");
    EXPECT_EQ(FormatPattern("{0}/{1}", 2, 5), "2/5");
    EXPECT_EQ(FormatPattern("{1} before {0}", "b", "a"), "a before b");
    EXPECT_EQ(FormatPattern("{0} and {0} again", 7), "7 and 7 again");
    EXPECT_EQ(FormatPattern("{0} wins", std::string("Player")), "Player wins");
    EXPECT_EQ(FormatPattern("no placeholders", 1, 2), "no placeholders");
    // Doubled braces give literal ones, so nothing here uses the argument 1; a surplus argument is
    // not an error.
    EXPECT_EQ(FormatPattern("{{0}} is literal", 1), "{0} is literal");
    EXPECT_EQ(FormatPattern("[{0:>4}]", 42), "[  42]");
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(FormatPatternTest, NumbersTakeTheirDefaultTextForm) {
    EXPECT_EQ(FormatPattern("{0}%", 12.5), "12.5%");
    // The value has to be formatted as a float: widened to double first, 0.1f would print as
    // 0.10000000149011612.
    EXPECT_EQ(FormatPattern("{0}", 0.1f), "0.1");
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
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

class FormatPatternMalformed : public FormatPatternTest,
                               public ::testing::WithParamInterface<MalformedPattern> {};

TEST_P(FormatPatternMalformed, LogsAnErrorAndReturnsThePatternUnchanged) {
    const char* pattern = GetParam().pattern;
    EXPECT_EQ(FormatPattern(pattern, 1, "two"), pattern);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, pattern));
}

// Each pattern meets the two arguments 1 and "two": {2} is therefore out of range, and {1:d} asks
// for the integer form of a string.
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

TEST_F(FormatPatternTest, NoArgumentsAtAll) {
    EXPECT_EQ(FormatPattern("plain"), "plain");
    // Having no arguments does not skip parsing: {0} refers to nothing and is logged. The count of
    // 1 below also shows that "plain" logged nothing.
    EXPECT_EQ(FormatPattern("{0}"), "{0}");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace engine
