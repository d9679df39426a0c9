/*
 * Checks the figures drawn from finished careers: progress, clearing times, stalls, replays and
 * the summary of each plan with its CSV. Battle builds one record, and AllCleared and Stuck string
 * such records into two fixed careers whose times can be worked out by hand. The tests question
 * those runs directly, then hand them to Summarise, whose result goes on to WriteSummaryCsv.
 * Starts are in hours, a battle's length is in seconds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lab/Summary.h"

namespace lab {
namespace {

// `best`: when in the battle the career's best progress first rose (hours after its start).
BattleRecord Battle(int world, int wave, BattleRecord::Result result, double start, double seconds,
                    std::optional<double> best = std::nullopt) {
    // The stored times count from the career's start: a battle from 0.1 h with best 0.1 and 720 s
    // gives 0.2 to 0.3. Without best both fields keep their defaults, as for a battle that brought
    // nothing new.
    BattleRecord b;
    if (best) {
        b.bestFromHours = start + *best;
        b.bestToHours = start + seconds / 3600.0;
    }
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

// Two worlds of 10 and 15 waves; world 1 falls at 0.3 h, world 2 at 2 h after a long stall: a
// lost battle of an hour without a new wave, then a half-hour battle that reached new waves from
// 0.1 h in.
Run AllCleared() {
    Run r;
    r.plan = "p";
    r.hours = 3.0;
    r.battles = {Battle(1, 4, LOST, 0.0, 360, 0.02), Battle(1, 10, WON, 0.1, 720, 0.1),
                 Battle(2, 3, LOST, 0.3, 720, 0.05),  Battle(2, 2, LOST, 0.5, 3600),
                 Battle(2, 15, WON, 1.5, 1800, 0.1),  Battle(2, 15, WON, 2.0, 1800)};
    return r;
}

// Stuck in world 1 from 0.2 h on, until the time ran out at 2 h.
Run Stuck() {
    Run r;
    r.plan = "p";
    r.hours = 2.0;
    // The last battle takes 5760 s, so 1.6 h, from 0.4 h to the limit at 2 h. It reaches wave 6
    // again, which equals the best without beating it, so it gets no best time.
    r.battles = {Battle(1, 6, LOST, 0.0, 720, 0.1), Battle(1, 5, LOST, 0.2, 720), Battle(1, 6, CUT, 0.4, 5760)};
    return r;
}

const Worlds kWorlds{{10, 15}};

TEST(Careers, ProgressCountsTheWorldsWonInFull) {
    // The lab:: is needed: inside a test body plain Run names a member function of testing::Test.
    const lab::Run r = AllCleared();
    EXPECT_EQ(r.ProgressAfter(0, kWorlds), 4);
    EXPECT_EQ(r.ProgressAfter(1, kWorlds), 10) << "a win counts its world in full";
    // Battles count from 0 here, worlds from 1 in ClearedAt. Battle 3 was lost on wave 2 of world
    // 2: the 10 waves of world 1 plus 2 give 12, below the 13 of the battle before it.
    EXPECT_EQ(r.ProgressAfter(3, kWorlds), 12);
    EXPECT_EQ(r.BestProgressAt(0.05, kWorlds), 0) << "nothing before the first battle ends";
    EXPECT_EQ(r.BestProgressAt(1.0, kWorlds), 13) << "the best so far, not the last battle";
    EXPECT_EQ(r.BestProgressAt(3.0, kWorlds), 25);
    EXPECT_DOUBLE_EQ(*r.ClearedAt(1), 0.3);
    EXPECT_DOUBLE_EQ(*r.ClearedAt(2), 2.0);
    EXPECT_EQ(r.WorldsCleared(), 2);
    EXPECT_FALSE(Stuck().ClearedAt(1));
}

TEST(Careers, AStallIsPlayWithoutANewBestAndEndsWhenEverythingIsCleared) {
    EXPECT_NEAR(AllCleared().LongestStall(kWorlds), 1.1, 1e-9)
        << "from the last new wave at 0.5 h to the first of the next at 1.6 h: the long battle that kept reaching new "
           "waves is no stall, the replays after the last world do not count";
    EXPECT_NEAR(Stuck().LongestStall(kWorlds), 1.8, 1e-9) << "from 0.2 h to the end of the time";
    EXPECT_NEAR(AllCleared().AfterLastWorld(kWorlds), 1.0, 1e-9) << "the last world won at 2 h of 3";
    EXPECT_DOUBLE_EQ(AllCleared().ReplayShare(kWorlds, 3.0), 1.0 / 6.0) << "one replay of six battles";
    EXPECT_DOUBLE_EQ(AllCleared().ReplayShare(kWorlds, 1.0), 0.0) << "no replay in the first hour";
    lab::Run early = AllCleared();
    early.untilWorld = 1;
    EXPECT_DOUBLE_EQ(early.EndHours(), 0.3) << "a career that ends at its goal world ends at that win";
}

TEST(Careers, APlanSummaryShowsAWorldsTimeOnlyWhenMostCareersWonIt) {
    const std::vector<lab::Run> runs = {AllCleared(), Stuck(), AllCleared()};
    const std::vector<PlanSummary> s = Summarise({"base"}, {"p", "q"}, runs, kWorlds);
    ASSERT_EQ(s.size(), 1u) << "a plan without careers is left out";
    EXPECT_EQ(s[0].runs, 3);
    // Two of three careers won each world, more than half, so a time is shown. The index of
    // clearedAt starts at 0, unlike the world number ClearedAt takes.
    EXPECT_EQ(s[0].clearedRuns, (std::vector<int>{2, 2}));
    ASSERT_TRUE(s[0].clearedAt[0]);
    EXPECT_DOUBLE_EQ(*s[0].clearedAt[0], 0.3);
    EXPECT_EQ(s[0].worldsClearedMin, 0);
    EXPECT_EQ(s[0].worldsClearedMax, 2);
    // The median of 4, 6 and 4, where a mean would give 4.67.
    EXPECT_DOUBLE_EQ(s[0].firstBattleWave, 4);

    const std::vector<PlanSummary> half = Summarise({"base"}, {"p"}, {AllCleared(), Stuck()}, kWorlds);
    EXPECT_FALSE(half[0].clearedAt[0]) << "one of two careers is not a median";

    std::ostringstream csv;
    WriteSummaryCsv(csv, s, kWorlds);
    const std::string text = csv.str();
    // The line break in the text sought pins world 2's columns to the end of the header; the one
    // before "base" pins the start of the row.
    EXPECT_NE(text.find("world2_cleared_h,world2_cleared_runs\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbase,p,3,"), std::string::npos) << text;
}

TEST(Careers, QuantilesLieBetweenNeighbours) {
    EXPECT_DOUBLE_EQ(Median({3, 1, 2}), 2);
    EXPECT_DOUBLE_EQ(Median({4, 1, 2, 3}), 2.5);
    // The place sought is the quantile times the count less one: 0.1 * 1 is a tenth of the way
    // from 0 to 10, so 1. An empty list gives 0.
    EXPECT_DOUBLE_EQ(Quantile({0, 10}, 0.1), 1);
    EXPECT_DOUBLE_EQ(Quantile({5}, 0.9), 5);
    EXPECT_DOUBLE_EQ(Median({}), 0);
}

}  // namespace
}  // namespace lab
