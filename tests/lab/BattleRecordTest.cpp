/*
 * Checks that a battle record survives the trip through its CSV row and that text which is no such
 * row is turned down. The first test fills a record, writes it with ToCsv, reads it back with
 * FromCsv and compares; the second takes one good row and damages it in one place at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lab/BattleRecord.h"

namespace lab {
namespace {

TEST(BattleRecord, ARowReadsBackAsWritten) {
    BattleRecord r;
    r.variant = "ATK[0].startValue=12";
    r.plan = "attack first";
    // The largest 32-bit unsigned value: a seed read back through a signed 32-bit number would not
    // survive.
    r.seed = 4294967295u;
    r.battle = 12;
    r.startHours = 1.25;
    r.world = 2;
    r.wavesInWorld = 15;
    r.wave = 15;
    r.result = BattleRecord::Result::WON;
    r.seconds = 412.5;
    r.coin = 1234;
    r.spent = 1200;
    r.purchases = 31;
    r.revives = 2;
    r.falls = "7:Boss;12:Shooter";
    r.factoryBuys = 3;
    r.unlocks = 1;
    r.chests = 1;
    r.videos = 0;
    r.goldSpent = 700;
    r.gemsSpent = 30;
    // 500 and 150 make the 650 expected of Earned for gold, while the 12 gems must stay out of
    // that sum.
    r.earned[static_cast<std::size_t>(Source::GOLD_IDLE)] = 500;
    r.earned[static_cast<std::size_t>(Source::GOLD_CHEST)] = 150;
    r.earned[static_cast<std::size_t>(Source::GEMS_FREE)] = 12;
    r.bestFromHours = 1.26;
    r.bestToHours = 1.3;
    r.gold = 90;
    r.gems = 7;
    r.bank = 98765;
    const std::string row = r.ToCsv();
    const auto back = BattleRecord::FromCsv(row);
    ASSERT_TRUE(back) << row;
    // Comparing the written rows covers the columns that have no check of their own below.
    EXPECT_EQ(back->ToCsv(), row);
    EXPECT_EQ(back->plan, "attack first");
    EXPECT_EQ(back->seed, 4294967295u);
    EXPECT_EQ(back->result, BattleRecord::Result::WON);
    EXPECT_EQ(back->falls, "7:Boss;12:Shooter");
    EXPECT_EQ(back->variant, r.variant);
    EXPECT_EQ(back->Earned(Currency::GOLD), 650);
    EXPECT_EQ(back->Earned(Currency::GEMS), 12);
    EXPECT_DOUBLE_EQ(*back->bestToHours, 1.3);
    EXPECT_DOUBLE_EQ(back->endHours(), 1.25 + 412.5 / 3600.0);
    // One field per column of the header.
    const std::string header = BattleRecord::CsvHeader();
    // Counting commas works because no value set above contains one; the entries of falls are
    // parted by a semicolon.
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), std::count(row.begin(), row.end(), ','));
}

TEST(BattleRecord, ARowOfAnythingElseIsRefused) {
    BattleRecord r;
    r.variant = "base";
    r.plan = "p";
    const std::string good = r.ToCsv();
    EXPECT_FALSE(BattleRecord::FromCsv(good)->bestFromHours) << "no new best is an empty field";
    // `from` must occur in the good row: otherwise find gives npos and replace throws
    // std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string row = good;
        return row.replace(row.find(from), from.size(), to);
    };
    ASSERT_TRUE(BattleRecord::FromCsv(good));
    for (const std::string& bad : {std::string(), std::string(BattleRecord::CsvHeader()), good + ",1",
                                   good.substr(0, good.rfind(',')), replaced(",lost,", ",draw,"),
                                   replaced("base,p,0,", "base,p,x,"), replaced("base,p,0,", "base,,0,"),
                                   replaced("0.0000,,,", "0.0000,x,,")})
        EXPECT_FALSE(BattleRecord::FromCsv(bad)) << bad;
}

}  // namespace
}  // namespace lab
