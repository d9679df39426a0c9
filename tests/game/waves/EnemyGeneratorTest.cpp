#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/io/File.h"
#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyTemplates.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKey.h"
#include "game/records/ConfigManager.h"
#include "game/records/EnemyCommonConfig.h"
#include "game/scenes/GameScene.h"
#include "game/ui/ResultView.h"
#include "game/ui/UIManager.h"
#include "game/waves/WavesFixture.h"

namespace game::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kHalfFrame = kFrame / 2.0;

using EnemyGeneratorTest = WavesFixture;

std::string Names(const std::vector<WavesFixture::Event>& spawns) {
    std::string s;
    for (const auto& e : spawns) s += e.unit;
    return s;
}

// Wave 1 has two turns, wave 2 three. The battle screen shows wave 1 from the start and wave 2
// only from the first spawn of the third turn, although the spawner moves on to the second wave
// as soon as the second turn has spawned. The progress counts each wave's own enemies.
TEST_F(EnemyGeneratorTest, TheBattleScreenFollowsTheWavesAlongTheirTurns) {
    Play(MakeWorld({{MakeTurn("AB", 0.5f, 0.5f, 1.f), MakeTurn("AB", 0.5f, 0.5f, 1.f)},
                    {MakeTurn("C", 0.5f, 0.5f, 1.f), MakeTurn("CC", 0.5f, 0.5f, 1.f), MakeTurn("CCC", 0.5f, 0.5f, 1.f)}}));
    EXPECT_EQ(gen->ShownWave(), 1);
    EXPECT_EQ(gen->ShownProgress(), 0.f);
    EXPECT_EQ(gen->EnemyInWave(), 4);

    RunUntilSpawned(10);
    const auto spawns = Spawns();
    EXPECT_EQ(Names(spawns), "ABABCCCCCC") << "turns in order, units in the order of their turn";
    const std::vector<float> progress = {0.25f, 0.5f, 0.75f, 1.f, 1 / 6.f, 2 / 6.f, 3 / 6.f, 4 / 6.f, 5 / 6.f, 1.f};
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spawns[i].shownWave, spawns[i].unit == "C" ? 2 : 1);
        EXPECT_FLOAT_EQ(spawns[i].progress, progress[i]);
    }

    const double firstOfWave2 = spawns[4].time;
    bool generatorAheadOfScreen = false;
    for (const auto& f : FrameStates()) {
        if (f.time < firstOfWave2) {
            EXPECT_EQ(f.shownWave, 1) << "at " << f.time;
        }
        if (f.wave == 1 && f.shownWave == 1) generatorAheadOfScreen = true;
    }
    EXPECT_TRUE(generatorAheadOfScreen) << "the screen changes with the first spawn, not with the spawner's count";
}

// Each enemy is told the wave it comes in before it takes its values, so it grows with that wave.
TEST_F(EnemyGeneratorTest, AnEnemyTakesTheWaveItComesIn) {
    Turn walker = MakeTurn("A", 0.1f, 0.1f, 0.5f);
    walker.listUnit = {&EnemyTemplates().at(EnemyKind::Walker)};
    Play(MakeWorld({{walker}, {walker}, {walker}}));
    RunUntilSpawned(3);
    const float growth = gm->configManager->enemyCommonConfig->waveUpHP;
    ASSERT_GT(growth, 0.f) << "the shipped growth makes the waves tell apart";
    std::vector<int> waves;
    std::vector<float> hp;
    for (const auto& go : gm->enemyList) {
        const auto* enemy = go->GetComponent<EnemyController>();
        waves.push_back(enemy->wave);
        hp.push_back(enemy->HP);
    }
    EXPECT_EQ(waves, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(hp[2] / hp[0], 2.f * growth + 1.f);
}

// With a world delay of 5 s and turn delays of 1 s, every turn of the first wave sounds its
// appearance 6 s after the turn before it spawned its last unit; in the second wave 1 s after.
TEST_F(EnemyGeneratorTest, TheWorldDelayComesBeforeEveryTurnOfTheFirstWave) {
    const double start = engine::Time::timeAsDouble();
    Play(MakeWorld({{MakeTurn("AA", 0.5f, 0.5f, 1.f), MakeTurn("AA", 0.5f, 0.5f, 1.f)},
                    {MakeTurn("BB", 0.5f, 0.5f, 1.f), MakeTurn("BB", 0.5f, 0.5f, 1.f)}},
                   /*worldStartDelay=*/5));
    RunUntilSpawned(8);
    const auto appears = Appears();
    const auto spawns = Spawns();
    ASSERT_EQ(appears.size(), 4u);
    EXPECT_NEAR(appears[0].time - start, 6.0, kHalfFrame);
    const double expected[] = {6.0, 1.0, 1.0};
    for (std::size_t turn = 1; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        const double lastSpawnBefore = spawns[turn * 2 - 1].time;
        EXPECT_NEAR(appears[turn].time - lastSpawnBefore, expected[turn - 1], kHalfFrame);
        EXPECT_NEAR(spawns[turn * 2].time - appears[turn].time, 0.5, kHalfFrame) << "the pause comes before a spawn";
    }
}

// Equal bounds space the spawns evenly; otherwise each pause falls between the bounds (a wait ends
// on the first frame at or after its time).
TEST_F(EnemyGeneratorTest, PausesFallBetweenTheBoundsAndEqualBoundsSpaceSpawnsEvenly) {
    struct Case {
        float minInterval, maxInterval;
        bool even;
    };
    for (const Case c : {Case{0.75f, 0.75f, true}, Case{0.5f, 1.5f, false}}) {
        SCOPED_TRACE(c.maxInterval);
        events.clear();
        Play(MakeWorld({{MakeTurn(std::string(12, 'A'), c.minInterval, c.maxInterval, 0.f)}}));
        RunUntilSpawned(12);
        const auto spawns = Spawns();
        std::set<long> gapsInFrames;
        for (std::size_t i = 1; i < spawns.size(); ++i) {
            const double gap = spawns[i].time - spawns[i - 1].time;
            EXPECT_GE(gap, c.minInterval - kHalfFrame);
            EXPECT_LE(gap, c.maxInterval + kFrame + kHalfFrame);
            gapsInFrames.insert(std::lround(gap / kFrame));
        }
        if (c.even) {
            EXPECT_EQ(gapsInFrames, std::set<long>{45});
        } else {
            EXPECT_GT(gapsInFrames.size(), 2u) << "random pauses";
        }
    }
}

// The turret falls during the third pause of a turn of five: that unit still comes, the other two
// are dropped, and the spawner waits. After the revival the next turn plays; the dropped units never
// come and the wave's progress stops short of 1.
TEST_F(EnemyGeneratorTest, AFallInTheMiddleOfATurnDropsTheRestOfIt) {
    Play(MakeWorld({{MakeTurn("AAAAA", 1.f, 1.f, 0.f), MakeTurn("BB", 1.f, 1.f, 1.f)}, {MakeTurn("C", 1.f, 1.f, 1.f)}}));
    RunUntilSpawned(2);
    Run(0.5);
    gm->currentState = GAME_STATE::GAME_OVER;
    Run(0.6);
    EXPECT_EQ(Names(Spawns()), "AAA") << "the unit whose pause was running still spawns";
    Run(20.0);
    EXPECT_EQ(Names(Spawns()), "AAA") << "nothing spawns while the turret is down";
    EXPECT_EQ(gen->currentTurnInWave, 0);
    EXPECT_TRUE(Appears().size() == 1u);

    gm->Retrive();
    RunUntilSpawned(3);
    EXPECT_EQ(Names(Spawns()), "AAABBC");
    float best = 0.f;
    for (const auto& s : Spawns())
        if (s.unit != "C") best = std::max(best, s.progress);
    EXPECT_FLOAT_EQ(best, 5.f / 7.f);
}

// Once the last turn of the last wave has spawned the battle is won at once, with units still on the
// field: currentWave becomes the number of waves, no further turn starts, and a second later the
// result shows with the end sound.
TEST_F(EnemyGeneratorTest, TheLastSpawnWinsAndTheResultFollowsASecondLater) {
    Play(MakeWorld({{MakeTurn("A", 0.5f, 0.5f, 0.f)}, {MakeTurn("AB", 0.5f, 0.5f, 0.f)}}));
    ResultView* result = gm->uiManager->resultView.get();
    RunUntilSpawned(3);
    const double won = engine::Time::timeAsDouble();
    EXPECT_EQ(gm->currentState, GAME_STATE::WIN);
    EXPECT_EQ(gen->currentWave, 2);
    EXPECT_FALSE(result->isShow);
    const int endSounds = audio->PlayCount("defeat");

    Run(1.0 - kFrame);
    EXPECT_FALSE(engine::Tweens::IsTweening(result));
    Run(kFrame);
    EXPECT_TRUE(engine::Tweens::IsTweening(result)) << "the result fades in from " << engine::Time::timeAsDouble() - won << " s";
    EXPECT_EQ(audio->PlayCount("defeat"), endSounds + 1);
    Run(0.25);
    EXPECT_TRUE(result->isShow);
    Run(10.0);
    EXPECT_EQ(Spawns().size(), 3u);
    EXPECT_EQ(Appears().size(), 2u);
    EXPECT_EQ(gen->currentWave, 2);
}

// A battle starts with the world's coin and afresh: a turn of the battle before spawns no more.
TEST_F(EnemyGeneratorTest, ABattleStartsWithTheWorldsCoinAndStopsTheTurnBeforeIt) {
    const EnemyInWorld world = MakeWorld({{MakeTurn("AAAAAAAA", 1.f, 1.f, 0.f)}}, 0, /*startCoin=*/35);
    Play(world);
    EXPECT_EQ(gm->goldInGame, 35);
    RunUntilSpawned(3);
    events.clear();
    Play(world);
    EXPECT_EQ(gen->currentWave, 0);
    EXPECT_EQ(gen->EnemyGenInWave(), 0);
    Run(4.5);
    EXPECT_EQ(Spawns().size(), 4u) << "one turn at a time, a spawn a second";
}

// The spawn points stand on a ring just outside what the camera shows, on every side of it, and
// the spawns come from them.
TEST_F(EnemyGeneratorTest, UnitsComeFromPointsAllAroundOutsideTheView) {
    Play(MakeWorld({{MakeTurn(std::string(60, 'A'), 0.f, 0.f, 0.f)}}));
    ASSERT_GE(gen->enemyGenPosList.size(), 8u);
    std::set<int> sides;
    for (const auto& point : gen->enemyGenPosList) {
        const engine::Vector3 p = point->position();
        EXPECT_TRUE(std::fabs(p.x) > 3.6f || std::fabs(p.y) > 6.4f) << p.x << ", " << p.y << " is in view";
        if (p.y > 6.4f) sides.insert(0);
        if (p.x > 3.6f) sides.insert(1);
        if (p.y < -6.4f) sides.insert(2);
        if (p.x < -3.6f) sides.insert(3);
    }
    EXPECT_EQ(sides.size(), 4u);

    RunUntilSpawned(60);
    std::set<std::size_t> used;
    for (const auto& enemy : gm->enemyList) {
        const engine::Vector3 at = enemy->transform()->position();
        const auto it = std::find_if(gen->enemyGenPosList.begin(), gen->enemyGenPosList.end(),
                                     [at](const auto& p) { return (p->position() - at).Magnitude() < 1e-5f; });
        ASSERT_NE(it, gen->enemyGenPosList.end()) << "a unit away from every spawn point";
        used.insert(static_cast<std::size_t>(it - gen->enemyGenPosList.begin()));
    }
    EXPECT_GT(used.size(), gen->enemyGenPosList.size() / 2) << "points chosen at random";
}

// ---- Worlds past the end ----

// After the last configured world has been won the world number points past the worlds; the next
// battle replays the last world, on its own backdrop, instead of reading past both lists.
TEST_F(EnemyGeneratorTest, AfterTheLastWorldIsWonItIsPlayedAgain) {
    const int worlds = static_cast<int>(gen->levelData.size());
    ASSERT_GE(worlds, 5);
    ASSERT_EQ(gm->mapList.size(), static_cast<std::size_t>(worlds));
    gm->currentWorld = worlds;  // where the result leaves it after a win in the last world
    gm->InitGame();
    EXPECT_EQ(gm->currentWorld, worlds - 1);
    EXPECT_EQ(gen->currentWorld, worlds - 1);
    EXPECT_EQ(gm->goldInGame, gen->levelData.back().startCoin);
    for (int i = 0; i < worlds; ++i) EXPECT_EQ(gm->mapList[i]->activeSelf(), i == worlds - 1) << i;
}

TEST_F(EnemyGeneratorTest, AStoredWorldOutsideTheConfiguredOnesIsBroughtIntoRange) {
    const int last = static_cast<int>(gen->levelData.size()) - 1;
    struct Case {
        int stored, loaded;
    };
    for (const Case c : {Case{last + 1, last}, Case{99, last}, Case{-3, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        Close();  // the game saves its own world on the way out
        engine::SettingsStore::OpenInDir(dir_.Path())->SetInt(SaveKey::World, c.stored);
        Launch();
        EXPECT_EQ(gm->currentWorld, c.loaded);
        gm->InitGame();
        EXPECT_EQ(gm->enemyGenerator->currentWorld, c.loaded);
    }
}

// A broken level file stops the game with one error naming the file, the place and the field; a
// battle asked for anyway starts nothing and reads nothing past the (empty) worlds, and the saved
// world is kept as it was.
TEST_F(EnemyGeneratorTest, ABrokenLevelFileIsNamedAndTheGameStops) {
    engine::testing::TempDir assets;
    std::filesystem::copy(AssetsDir(), assets.Path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path levels = assets / "config" / "level_data.json";
    std::string text = engine::File::ReadAllText(levels).Value();
    const std::string first = "\"enemy\": \"Walker\"";
    ASSERT_NE(text.find(first), std::string::npos);
    text.replace(text.find(first), first.size(), "\"enemy\": \"Walkr\"");
    engine::File::WriteAllText(levels, text);

    Close();
    engine::SettingsStore::OpenInDir(dir_.Path())->SetInt(SaveKey::World, 3);
    const char* before = std::getenv("TD_ASSETS_DIR");
    const std::string restore = before ? before : "";
    setenv("TD_ASSETS_DIR", assets.Path().c_str(), 1);
    engine::LogCapture log;
    Launch();
    if (restore.empty()) unsetenv("TD_ASSETS_DIR"); else setenv("TD_ASSETS_DIR", restore.c_str(), 1);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             levels.string() + ": field 'worlds': row 0: field 'listEnemyWave': row 0: field "
                                               "'listEnemyTurn': row 0: field 'listUnit': row 0: field 'enemy': "
                                               "no enemy template \"Walkr\""));
    EXPECT_TRUE(E().quitRequested());
    EXPECT_EQ(E().exitCode(), 1);
    EXPECT_TRUE(gm->enemyGenerator->levelData.empty());
    gm->InitGame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no worlds in the scene"));
    EXPECT_TRUE(gm->enemyList.empty());
    Close();
    EXPECT_EQ(OnDisk()->GetInt(SaveKey::World), 3) << "the saved world survives the broken file";
}

}  // namespace
}  // namespace game::testing
