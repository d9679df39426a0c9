/*
 * Checks the figures drawn from careers: progress over time, worlds cleared, stalls, the summary
 * per plan and the quantiles beneath it. Two made-up careers, one that clears both worlds and one
 * that never wins, feed most tests, so the expected numbers can be worked out from their battle
 * lists. A battle counts from the moment it ends, not from its start.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lab/Summary.h"

namespace lab {
namespace {

// The start is in hours but the length in seconds: 0.1 h and 720 s end at 0.3 h.
BattleRecord Battle(int world, int wave, BattleRecord::Result result, double start, double seconds) {
    BattleRecord b;
    b.plan = "p";
    b.world = world;
    b.wave = wave;
    b.result = result;
    b.startHours = start;
    b.seconds = seconds;
    return b;
}

constexpr auto WON = BattleRecord::Result::WON;
constexpr auto LOST = BattleRecord::Result::LOST;
constexpr auto CUT = BattleRecord::Result::CUT;

// Two worlds of 10 and 15 waves; world 1 falls at 0.3 h, world 2 after a long stall at 2 h.
Run AllCleared() {
    Run r;
    r.plan = "p";
    r.hours = 3.0;
    // The battles end at 0.1, 0.3, 0.5, 1.5, 2.0 and 2.5 h, each starting where the last one
    // ended. Progress after them is 4, 10, 13, 12, 25 and 25.
    r.battles = {Battle(1, 4, LOST, 0.0, 360), Battle(1, 10, WON, 0.1, 720), Battle(2, 3, LOST, 0.3, 720),
                 Battle(2, 2, LOST, 0.5, 3600), Battle(2, 15, WON, 1.5, 1800), Battle(2, 15, WON, 2.0, 1800)};
    return r;
}

// Stuck in world 1 from 0.2 h on, until the time ran out at 2 h.
Run Stuck() {
    Run r;
    r.plan = "p";
    r.hours = 2.0;
    // The last battle is cut off at 0.4 + 5760 / 3600 = 2.0 h, exactly the career's length.
    r.battles = {Battle(1, 6, LOST, 0.0, 720), Battle(1, 5, LOST, 0.2, 720), Battle(1, 6, CUT, 0.4, 5760)};
    return r;
}

const Worlds kWorlds{{10, 15}};

TEST(Careers, ProgressCountsTheWorldsWonInFull) {
    // The type is written lab::Run because inside a test body plain Run finds a member function of
    // the gtest base class first.
    const lab::Run r = AllCleared();
    EXPECT_EQ(r.ProgressAfter(0, kWorlds), 4);
    EXPECT_EQ(r.ProgressAfter(1, kWorlds), 10) << "a win counts its world in full";
    // World 1 counts for 10 and the battle reached wave 2 of world 2: 10 + 2 = 12.
    EXPECT_EQ(r.ProgressAfter(3, kWorlds), 12);
    EXPECT_EQ(r.BestProgressAt(0.05, kWorlds), 0) << "nothing before the first battle ends";
    EXPECT_EQ(r.BestProgressAt(1.0, kWorlds), 13) << "the best so far, not the last battle";
    EXPECT_EQ(r.BestProgressAt(3.0, kWorlds), 25);
    EXPECT_DOUBLE_EQ(*r.ClearedAt(1), 0.3);
    EXPECT_DOUBLE_EQ(*r.ClearedAt(2), 2.0);
    EXPECT_EQ(r.WorldsCleared(), 2);
    EXPECT_FALSE(Stuck().ClearedAt(1));
}

TEST(Careers, TheLongestStallEndsWhenEverythingIsCleared) {
    // Progress stands at 13 from 0.5 h, and the 12 reached at 1.5 h is no gain, so the stall runs
    // until 25 at 2 h.
    EXPECT_DOUBLE_EQ(AllCleared().LongestStall(kWorlds), 1.5) << "from 0.5 h to 2 h; the replays after do not count";
    EXPECT_DOUBLE_EQ(Stuck().LongestStall(kWorlds), 1.8) << "from 0.2 h to the end of the time";
}

TEST(Careers, APlanSummaryShowsAWorldsTimeOnlyWhenMostCareersWonIt) {
    const std::vector<lab::Run> runs = {AllCleared(), Stuck(), AllCleared()};
    const std::vector<PlanSummary> s = Summarise({"p", "q"}, runs, kWorlds);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].runs, 3);
    // Two of three careers won each world, which is enough for a time to be shown.
    EXPECT_EQ(s[0].clearedRuns, (std::vector<int>{2, 2}));
    ASSERT_TRUE(s[0].clearedAt[0]);
    EXPECT_DOUBLE_EQ(*s[0].clearedAt[0], 0.3);
    EXPECT_EQ(s[0].worldsClearedMin, 0);
    EXPECT_EQ(s[0].worldsClearedMax, 2);
    // The first battles reached waves 4, 6 and 4. The median is 4, where a mean would give about
    // 4.67.
    EXPECT_DOUBLE_EQ(s[0].firstBattleWave, 4);
    EXPECT_EQ(s[1].runs, 0) << "a plan without careers is listed empty";

    const std::vector<PlanSummary> half = Summarise({"p"}, {AllCleared(), Stuck()}, kWorlds);
    EXPECT_FALSE(half[0].clearedAt[0]) << "one of two careers is not a median";

    std::ostringstream csv;
    WriteSummaryCsv(csv, s, kWorlds);
    const std::string text = csv.str();
    // The newline in the searched text pins these columns to the end of the header.
    EXPECT_NE(text.find("world2_cleared_h,world2_cleared_runs\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\np,3,"), std::string::npos) << text;
}

TEST(Careers, QuantilesLieBetweenNeighbours) {
    EXPECT_DOUBLE_EQ(Median({3, 1, 2}), 2);
    // The input need not be sorted. Sorted it is 1, 2, 3, 4, and the middle falls halfway between
    // 2 and 3.
    EXPECT_DOUBLE_EQ(Median({4, 1, 2, 3}), 2.5);
    EXPECT_DOUBLE_EQ(Quantile({0, 10}, 0.1), 1);
    EXPECT_DOUBLE_EQ(Quantile({5}, 0.9), 5);
    EXPECT_DOUBLE_EQ(Median({}), 0);
}

}  // namespace
}  // namespace lab
