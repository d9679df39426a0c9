/*
 * Runs the battle scene on a temporary data folder and checks what the game manager keeps, saves
 * and resets. Values move between three places: the manager's fields, the open settings store and
 * the file on disk, which a quit flushes. Tests launch, change fields or send keys and application
 * events, step frames so that these take effect, then compare. Added gold lands only after a
 * second of game time, so the frame counts around it matter. Uninstall empties the folder where a
 * case must not inherit from an earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/automation/WidgetScene.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/core/GameFixture.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/UIManager.h"
#include "game/waves/EnemyGenerator.h"

namespace game {
namespace {

using engine::KeyCode;
using engine::Time;

class GameManagerTest : public testing::GameFixture {
protected:
    // Takes two frames, one with the key down and one with it up, which count toward any wait that
    // is running.
    void Press(KeyCode key) {
        engine::Input::QueueKey(key, true);
        E().Step();
        engine::Input::QueueKey(key, false);
        E().Step();
    }
    // A view in the middle of its fade has an alpha below 1 and counts as not shown, so callers
    // step the fades to their end first.
    bool Shown(const BaseView* view) const { return view->canvasGroup->alpha == 1.f && view->canvasGroup->blocksRaycasts; }
    engine::GameObject* Enemy(const char* name) {
        engine::GameObject* go = engine::CreateGameObject(name);
        gm->enemyList.emplace_back(go);
        return go;
    }
    // Counts visible renderers, since the balls stay in the list whatever the ally count is.
    int AlliesOn() const {
        int on = 0;
        for (auto& ball : gm->fireBallManager->fireBallList) on += ball->mRen->visible ? 1 : 0;
        return on;
    }
};

// ---- First run and later launches ----

TEST_F(GameManagerTest, AFreshInstallationStartsFromTheFirstRunDefaults) {
    Launch();
    EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
    EXPECT_EQ(gm->currentGold, 200);
    EXPECT_EQ(gm->remainRetrive, 5);
    for (int v : {gm->currentGoldBar, gm->goldInGame, gm->currentGem, gm->gemsInGame, gm->currentCrystal,
                  gm->currentWorld, gm->bestWave, gm->turretUnlockAtkLevel, gm->turretUnlockHpLevel,
                  gm->turretUnlockResourceLevel, gm->turretUnlockAlliesLevel})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(store_->GetInt("FirstData"), 1);
    EXPECT_EQ(store_->GetInt("Gold"), 200);
    EXPECT_EQ(store_->GetInt("RemainRetrive"), 5);
    EXPECT_FALSE(store_->HasKey("Crystal"));

    // A new player sees home with the first tutorial step; the tab bar waits for the first battle.
    Frames(15);  // the views' fades
    UIManager& ui = *gm->uiManager;
    EXPECT_TRUE(Shown(ui.homeView.get()));
    EXPECT_TRUE(Shown(ui.tutView.get()));
    EXPECT_FALSE(Shown(ui.homeTab.get()));
    EXPECT_FALSE(Shown(ui.gameView.get()));
    EXPECT_FALSE(ui.gameView->settingBtn->activeSelf());
    EXPECT_EQ(ui.gameView->timer, 900.f);
    EXPECT_FALSE(gm->dataManager->turretAttackUpgradeData.empty());

    Close();
    auto disk = OnDisk();
    EXPECT_EQ(disk->GetInt("FirstData"), 1);
    EXPECT_EQ(disk->GetInt("Gold"), 200);
}

TEST_F(GameManagerTest, ASecondLaunchKeepsWhatWasSpentAndSavedAndDoesNotRewriteTheDefaults) {
    Launch();
    // Spends exactly the first-run gold: a saved 0 is the value that a start mistaking it for a
    // missing entry would turn back into 200.
    gm->SubGold(200, CurrencySource::DeveloperKey);
    gm->MoreGems(7, CurrencySource::DeveloperKey);
    gm->remainRetrive = 3;
    gm->currentWorld = 2;
    // These go straight into the open store. The timer has to be there before InitView picks it
    // up, or the quit would save the view's older timer over the 900.
    store_->SetInt("Tut1", 1);
    store_->SetInt("BestWave", 14);
    store_->SetFloat("ClaimTimer", 900.f);
    gm->uiManager->homeView->InitView();  // the idle timer the next save writes
    Close();  // the quit saves revives, world and idle timer

    Launch();
    EXPECT_EQ(gm->currentGold, 0) << "the first-run gold must not come back";
    EXPECT_EQ(gm->currentGem, 7);
    EXPECT_EQ(gm->remainRetrive, 3);
    EXPECT_EQ(gm->currentWorld, 2);
    EXPECT_EQ(gm->bestWave, 14);
    EXPECT_EQ(store_->GetFloat("ClaimTimer"), 900.f);
    EXPECT_EQ(gm->uiManager->gameView->timer, 900.f) << "the refill countdown restarts full";
    EXPECT_EQ(gm->uiManager->tutView->finishTut1, 1);
    Frames(15);  // the views' fades
    EXPECT_TRUE(Shown(gm->uiManager->homeTab.get()));
    EXPECT_FALSE(Shown(gm->uiManager->tutView.get()));
}

// ---- A save point before the saved progress is loaded ----

// A player some way into the game: every saved value differs from the first-run defaults.
std::vector<engine::SettingEntry> StoreProgress(engine::SettingsStore& store) {
    // The entries returned are a snapshot to compare with later. FirstData is part of it, so that
    // a launch takes the folder for a game already begun.
    store.SetInt("FirstData", 1);
    store.SetInt("Gold", 777);
    store.SetInt("GoldBar", 55);
    store.SetInt("Gem", 33);
    store.SetInt("RemainRetrive", 2);
    store.SetInt("World", 1);
    store.SetInt("Tut1", 1);
    store.SetFloat("ClaimTimer", 120.5f);
    return store.Entries();
}

TEST_F(GameManagerTest, NoSavePointWritesWhatThisRunHasNotLoaded) {
    enum class Path { Quit, Pause, FocusLoss, SceneChange, StartUpStoppedAfterLoading };
    // Each way brings the application to a save point before start-up is complete. Saving then
    // could replace, for example, the stored 777 gold by whatever the field starts with.
    for (Path path : {Path::Quit, Path::Pause, Path::FocusLoss, Path::SceneChange, Path::StartUpStoppedAfterLoading}) {
        SCOPED_TRACE(static_cast<int>(path));
        Uninstall();
        // The temporary store is gone at the end of this line, before a launch opens the same
        // folder.
        const auto saved = StoreProgress(*OnDisk());
        engine::LogCapture log;
        switch (path) {
            case Path::Quit:  // a launch that ends before the battle scene's first frame
                Build();
                E().RequestQuit();
                break;
            case Path::Pause:
                Build();
                E().NotifyPause(true);
                break;
            case Path::FocusLoss:
                Build();
                E().NotifyFocus(false);
                break;
            case Path::SceneChange:  // the battle scene arrives, the application goes away on its next frame
                Build(engine::WidgetScene::kName);
                E().Step();
                // The load takes place in the next frame, so the manager exists after the step,
                // but its own first frame has not run.
                engine::SceneManager::LoadScene(kGameSceneName);
                E().Step();
                ASSERT_NE(GameManager::instance, nullptr);
                E().NotifyPause(true);
                break;
            case Path::StartUpStoppedAfterLoading:  // the values are in, the home view never set up
                Build();
                GameManager::instance->GetFirstData();
                GameManager::instance->LoadData();
                E().RequestQuit();
                break;
        }
        // The step carries out the quit, pause or focus loss requested above; the store must then
        // equal the snapshot, with no entry changed, added or removed.
        E().Step();
        EXPECT_EQ(store_->Entries(), saved);
        if (path != Path::StartUpStoppedAfterLoading) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SaveAllData: nothing saved"));
        }
        Close();  // a quit after a complete start-up saves what it loaded
        auto disk = OnDisk();
        for (const auto& entry : saved) {
            if (entry.key == "ClaimTimer") {
                // The idle bar has run on for the frames of this start-up.
                EXPECT_NEAR(disk->GetFloat("ClaimTimer"), 120.5f, 0.5f);
                continue;
            }
            EXPECT_EQ(disk->Get(entry.key), entry.value) << entry.key;
        }
        // Together with the values above, the count shows that the quit added no keys, such as
        // Crystal at 0.
        EXPECT_EQ(disk->Size(), saved.size());
    }
}

TEST_F(GameManagerTest, LoadedValuesComeBackWithinTheirRangesAndTheLogSaysWhatWasCorrected) {
    Launch();
    // Read from a first launch, so the upper limit and the row names follow the game's own tables.
    // They are copied because Close destroys the manager.
    const std::int32_t lastAttackSet = static_cast<std::int32_t>(gm->configManager->turretLockConfig->ATK.size()) - 1;
    const std::string attackRow = gm->dataManager->turretAttackUpgradeData[0].nameID;
    const std::string rangeRow = gm->dataManager->turretAttackUpgradeData[1].nameID;
    Close();
    struct Case {
        std::string key;
        std::int32_t stored;
        std::int32_t loaded;
        std::int32_t GameManager::*field;  // null: an upgrade row's base level
    };
    const Case cases[] = {
        {"Gold", -5, 0, &GameManager::currentGold},
        {"Gem", INT_MIN, 0, &GameManager::currentGem},
        {"GoldBar", -1, 0, &GameManager::currentGoldBar},
        {"Crystal", -7, 0, &GameManager::currentCrystal},
        {"RemainRetrive", -1, 0, &GameManager::remainRetrive},
        {"RemainRetrive", 9, 5, &GameManager::remainRetrive},
        {"World", -3, 0, &GameManager::currentWorld},
        {"BestWave", -2, 0, &GameManager::bestWave},
        {"TurretUnlockAtkLevel", -1, 0, &GameManager::turretUnlockAtkLevel},
        {"TurretUnlockAtkLevel", 99, lastAttackSet, &GameManager::turretUnlockAtkLevel},
        {attackRow, -1000000000, 0, nullptr},
        {rangeRow, 1000000000, 65535, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.stored));
        Uninstall();
        {
            // The block closes this store before Launch opens its own on the same folder.
            auto disk = OnDisk();
            // Without the mark this would count as a first run, which stores its own defaults,
            // such as 200 gold, over the value under test.
            disk->SetInt("FirstData", 1);
            disk->SetInt(c.key, c.stored);
        }
        engine::LogCapture log;
        Launch();
        if (c.field) {
            EXPECT_EQ(gm->*(c.field), c.loaded);
        } else {
            const auto& rows = gm->dataManager->turretAttackUpgradeData;
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.nameID == c.key; });
            ASSERT_NE(row, rows.end());
            EXPECT_EQ(row->baseLevel, c.loaded);
            // Value and price must stay at zero or above even at the highest level, 65535, where
            // an overflow would show as a negative number.
            EXPECT_GE(row->currentValue, 0.0);
            EXPECT_GE(row->upgradeGold, 0);
        }
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"" + c.key + "\" is " + std::to_string(c.stored)));
        EXPECT_EQ(store_->GetInt(c.key), c.stored) << "loading changes nothing in the store";
    }
}

// ---- Gold arrives one game second after MoreGold ----

TEST_F(GameManagerTest, MoreGoldCreditsAfterOneSecondOfGameTime) {
    struct Case {
        float scale;
        int framesForOneSecond;  // at 60 frames a real second
    };
    for (Case c : {Case{1.f, 60}, Case{2.f, 30}}) {
        SCOPED_TRACE(c.scale);
        Launch();
        Time::SetTimeScale(c.scale);
        gm->MoreGold(500, CurrencySource::DeveloperKey);
        gm->MoreGold(25, CurrencySource::DeveloperKey);
        // Stops two frames short of the second, 58 at scale 1 and 28 at scale 2, and then goes one
        // frame past it. Both amounts are in flight together: 200 + 500 + 25 = 725.
        Frames(c.framesForOneSecond - 2);
        EXPECT_EQ(gm->currentGold, 200);
        EXPECT_EQ(store_->GetInt("Gold"), 200);
        Frames(3);
        EXPECT_EQ(gm->currentGold, 725);
        EXPECT_EQ(store_->GetInt("Gold"), 725);
        Uninstall();
    }
}

TEST_F(GameManagerTest, GoldOnItsWayIsSavedWhenTheApplicationGoesAway) {
    enum class Event { Quit, Pause, FocusLoss };
    for (Event ev : {Event::Quit, Event::Pause, Event::FocusLoss}) {
        SCOPED_TRACE(static_cast<int>(ev));
        Launch();
        gm->MoreGold(500, CurrencySource::DeveloperKey);
        // A third of a second in, so the gold is still on its way and only the event can have
        // credited it: 200 + 500 = 700.
        Frames(20);
        switch (ev) {
            case Event::Quit: E().RequestQuit(); break;
            case Event::Pause: E().NotifyPause(true); break;
            case Event::FocusLoss: E().NotifyFocus(false); break;
        }
        E().Step();
        EXPECT_EQ(store_->GetInt("Gold"), 700);
        EXPECT_EQ(gm->currentGold, 700);
        // Only a pause or focus loss has a run to return to. Both opposite events are sent,
        // whichever of the two came first.
        if (ev != Event::Quit) {
            EXPECT_TRUE(gm->isPaused);
            E().NotifyPause(false);
            E().NotifyFocus(true);
            Frames(120);  // the animation ends and must add nothing more
            EXPECT_FALSE(gm->isPaused);
            EXPECT_EQ(gm->currentGold, 700);
            EXPECT_EQ(store_->GetInt("Gold"), 700);
        }
        Close();
        EXPECT_EQ(OnDisk()->GetInt("Gold"), 700);
        Uninstall();
    }
}

// The gold of a claim is saved as on its way until it lands, so a run that ends in that second
// (killed: no quit hook credits it) pays it at the next start, once.
TEST_F(GameManagerTest, GoldOnItsWayIsSavedUntilItLandsAndALaterStartPaysWhatNeverLanded) {
    Launch();
    gm->MoreGold(500, CurrencySource::DeveloperKey);
    gm->MoreGold(25, CurrencySource::DeveloperKey);
    EXPECT_EQ(store_->GetInt("GoldOnItsWay"), 525);
    // Two frames more than the second, after which the entry for gold on its way has to go, or the
    // next start would pay it again.
    Frames(62);
    EXPECT_EQ(store_->GetInt("Gold"), 725);
    EXPECT_FALSE(store_->HasKey("GoldOnItsWay"));

    gm->MoreGold(300, CurrencySource::DeveloperKey);
    Frames(30);
    // The run dies here: what it saved is what a kill leaves.
    store_->Flush();
    auto killed = OnDisk();
    EXPECT_EQ(killed->GetInt("Gold"), 725);
    EXPECT_EQ(killed->GetInt("GoldOnItsWay"), 300);
    killed.reset();
    // The battle scene goes without its quit hooks, which would credit the gold.
    engine::SceneManager::LoadSceneNow(engine::WidgetScene::kName);
    Close();

    Launch();
    // The 725 landed and the 300 outstanding make 1025, paid by the start itself without another
    // second's wait; the launch after it adds nothing, as the entry is gone.
    EXPECT_EQ(gm->currentGold, 1025);
    EXPECT_EQ(store_->GetInt("Gold"), 1025);
    EXPECT_FALSE(store_->HasKey("GoldOnItsWay"));
    Launch();
    EXPECT_EQ(gm->currentGold, 1025);
}

TEST_F(GameManagerTest, TheSaveKeysSaveWithoutHurryingGoldOnItsWay) {
    Launch();
    gm->MoreGold(500, CurrencySource::DeveloperKey);
    gm->remainRetrive = 4;
    Press(KeyCode::S);
    EXPECT_EQ(store_->GetInt("RemainRetrive"), 4);
    EXPECT_EQ(store_->GetInt("Gold"), 200);
    // With the two frames of the key press, 62 have passed since MoreGold.
    Frames(60);
    EXPECT_EQ(store_->GetInt("Gold"), 700);
}

TEST_F(GameManagerTest, RegainingFocusOrResumingSavesNothing) {
    Launch();
    // Changed in memory only. The stored 5 must survive, which shows that the way out is a save
    // point and the way back is not.
    gm->remainRetrive = 2;
    E().NotifyFocus(true);
    E().NotifyPause(false);
    E().Step();
    EXPECT_EQ(store_->GetInt("RemainRetrive"), 5);
    EXPECT_FALSE(gm->isPaused);
}

TEST_F(GameManagerTest, CurrencySumsStopAtTheIntegerRange) {
    Launch();
    // 5 short of the limit plus 40 would leave the range of 32 bits; the sum stays at INT_MAX.
    gm->currentGem = INT_MAX - 5;
    gm->MoreGems(40, CurrencySource::DeveloperKey);
    EXPECT_EQ(gm->currentGem, INT_MAX);
    EXPECT_EQ(store_->GetInt("Gem"), INT_MAX);

    gm->currentGoldBar = INT_MAX - 1;
    gm->MoreGoldBar(INT_MAX, CurrencySource::DeveloperKey);
    EXPECT_EQ(gm->currentGoldBar, INT_MAX);
    // Subtracting stops at the lower end of the integer range, not at zero.
    gm->currentGoldBar = INT_MIN + 1;
    gm->SubGoldBar(10, CurrencySource::DeveloperKey);
    EXPECT_EQ(gm->currentGoldBar, INT_MIN);

    gm->currentGold = INT_MAX - 100;
    gm->MoreGold(10000, CurrencySource::DeveloperKey);
    Frames(61);
    EXPECT_EQ(gm->currentGold, INT_MAX);
    EXPECT_EQ(store_->GetInt("Gold"), INT_MAX);

    gm->SubGem(INT_MAX, CurrencySource::DeveloperKey);
    EXPECT_EQ(gm->currentGem, 0);
}

// ---- Battle and home ----

TEST_F(GameManagerTest, TheSpeedButtonCyclesOnExactValues) {
    Launch();
    struct Case {
        float from, to;
    };
    // 1, 1.5 and 2 are matched exactly and the other speeds go back to 1, so 1.0001 gives 1, not
    // 1.5.
    for (Case c : {Case{1.f, 1.5f}, Case{1.5f, 2.f}, Case{2.f, 1.f}, Case{0.5f, 1.f}, Case{3.f, 1.f},
                   Case{1.0001f, 1.f}, Case{0.f, 1.f}}) {
        Time::SetTimeScale(c.from);
        gm->ChangeGameSpeed();
        EXPECT_EQ(Time::timeScale(), c.to) << "from " << c.from;
    }
    Time::SetTimeScale(1.f);
    for (int i = 0; i < 3; ++i) gm->ChangeGameSpeed();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(GameManagerTest, TheAllyCountIsTheFirstAllyRowRoundedHalvesToEven) {
    Launch();
    // One ball more than the largest count expected below, so that an extra ally would be seen.
    ASSERT_GE(gm->fireBallManager->fireBallList.size(), 5u);
    struct Case {
        double value;
        int allies;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 2.5000000001 gives 2 as well,
    // since the excess is too small for a 32-bit float, in which the value is the tie 2.5.
    for (Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.4, 0}, Case{1.5, 2}, Case{2.5000000001, 2}}) {
        gm->dataManager->turretSatelliteUpgradeData[0].currentValue = c.value;
        gm->InitGame();
        EXPECT_EQ(AlliesOn(), c.allies) << c.value;
    }
}

TEST_F(GameManagerTest, ABattleStartsFreshAndClearsWhatAnEarlierBattleLeft) {
    Launch();
    // A Ref turns false once its object is gone, which a raw pointer could not show. The object is
    // marked at once and is gone after the next frame.
    engine::Ref<engine::GameObject> leftover = Enemy("Enemy A");
    gm->goldInGame = 40;
    gm->gemsInGame = 3;
    gm->currentKilledEnemy = 12;
    gm->currentKilledBoss = 1;
    gm->currentWorld = 2;
    gm->InitGame();
    EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
    // The battle coin is left out of these checks because a battle start also pays a start coin.
    EXPECT_EQ(gm->gemsInGame, 0);
    EXPECT_EQ(gm->currentKilledEnemy, 0);
    EXPECT_EQ(gm->currentKilledBoss, 0);
    EXPECT_TRUE(gm->enemyList.empty());
    EXPECT_TRUE(leftover->IsDestroying());
    EXPECT_EQ(gm->enemyGenerator->currentWorld, 2);
    EXPECT_TRUE(gm->uiManager->gameView->settingBtn->activeSelf());
    for (size_t i = 0; i < gm->mapList.size(); ++i) EXPECT_EQ(gm->mapList[i]->activeSelf(), i == 2) << i;
    E().Step();
    EXPECT_FALSE(leftover);
}

TEST_F(GameManagerTest, AWorldWithoutABackdropLeavesEveryMapOffAndSaysSo) {
    Launch();
    engine::LogCapture log;
    gm->currentWorld = static_cast<int>(gm->mapList.size());
    gm->LoadWorld();
    for (auto& map : gm->mapList) EXPECT_FALSE(map->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no map backdrop for world"));
}

TEST_F(GameManagerTest, RemoveAllEnemiesSkipsThoseAlreadyGone) {
    Launch();
    engine::Ref<engine::GameObject> a = Enemy("Enemy A");
    engine::GameObject* dead = Enemy("Enemy B");
    engine::Ref<engine::GameObject> dying = Enemy("Enemy C");
    engine::Ref<engine::GameObject> c = Enemy("Enemy D");
    // Two of the four are gone in different ways: one is destroyed already and leaves a dead
    // entry, the other is only marked and still exists until a frame has run.
    engine::DestroyImmediate(dead);
    engine::Destroy(dying.get());
    gm->RemoveAllEnemies();
    EXPECT_TRUE(gm->enemyList.empty());
    E().Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(dying);
    EXPECT_FALSE(c);
    gm->RemoveAllEnemies();  // an empty list is left alone
}

TEST_F(GameManagerTest, BackToHomeEndsTheBattleWhereverItStood) {
    Launch();
    gm->InitGame();
    auto& attack = gm->dataManager->turretAttackUpgradeData[0];
    const double baseValue = attack.currentValue;
    // Raises the row for this battle only; going home has to bring both level and value back.
    attack.UpInGameLevel();
    Enemy("Enemy A");
    int spawnsAfterHome = 0;
    bool home = false;
    // Plays the part of a spawner's routine and counts the frames it still gets once home is set.
    // The lambda is a temporary, so it takes pointers as parameters, which are copied into the
    // coroutine; captures would be gone when it resumes.
    gm->enemyGenerator->StartCoroutine([](bool* home, int* spawns) -> engine::Routine {
        for (;;) {
            co_await engine::NextFrame{};
            if (*home) ++*spawns;
        }
    }(&home, &spawnsAfterHome));
    gm->goldInGame = 300;
    gm->gemsInGame = 4;
    gm->currentKilledEnemy = 9;
    gm->currentKilledBoss = 2;
    gm->currentState = GAME_STATE::GAME_OVER;
    // From 1 to 1.5 and on to 2, so the reset to 1 has something to undo.
    gm->ChangeGameSpeed();
    gm->ChangeGameSpeed();
    ASSERT_EQ(Time::timeScale(), 2.f);

    gm->BackToHome();
    home = true;
    Frames(15);  // and the views' fades
    EXPECT_EQ(spawnsAfterHome, 0) << "the spawner's routines must stop";
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
    for (int v : {gm->goldInGame, gm->gemsInGame, gm->currentKilledEnemy, gm->currentKilledBoss}) EXPECT_EQ(v, 0);
    EXPECT_TRUE(gm->enemyList.empty());
    EXPECT_EQ(attack.inGameLevel, 0);
    EXPECT_EQ(attack.currentValue, baseValue);
    UIManager& ui = *gm->uiManager;
    EXPECT_TRUE(Shown(ui.homeView.get()));
    EXPECT_TRUE(Shown(ui.homeTab.get()));
    EXPECT_FALSE(Shown(ui.gameView.get()));
    EXPECT_FALSE(ui.gameView->settingBtn->activeSelf());
    EXPECT_EQ(gm->currentGold, 200) << "going home saves and pays nothing by itself";
}

TEST_F(GameManagerTest, ARevivePlaysOnWithTheBattleCounters) {
    Launch();
    gm->InitGame();
    gm->goldInGame = 55;
    gm->currentKilledEnemy = 8;
    gm->currentState = GAME_STATE::GAME_OVER;
    gm->Retrive();
    EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
    EXPECT_EQ(gm->goldInGame, 55);
    EXPECT_EQ(gm->currentKilledEnemy, 8);
    EXPECT_EQ(gm->remainRetrive, 5) << "the revive view spends revives, not the game manager";
}

// ---- Keys ----

TEST_F(GameManagerTest, DeveloperKeysActOnlyInADevelopmentBuild) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        // Set before Launch, so the whole run sees one kind of build.
        engine::Application::Configure().debugBuild = dev;
        Launch();
        Press(KeyCode::Space);
        EXPECT_EQ(gm->currentState, dev ? GAME_STATE::PLAYING : GAME_STATE::HOME_MENU);
        // Put in place by hand, so that a revive by R is visible as a change back to PLAYING.
        gm->currentState = GAME_STATE::GAME_OVER;
        Press(KeyCode::R);
        EXPECT_EQ(gm->currentState, dev ? GAME_STATE::PLAYING : GAME_STATE::GAME_OVER);
        Press(KeyCode::Q);
        EXPECT_EQ(gm->currentGem, dev ? 40 : 0);
        Press(KeyCode::G);
        // The key's 10000 gold also takes its second to land: 200 + 10000 = 10200.
        Frames(61);
        EXPECT_EQ(gm->currentGold, dev ? 10200 : 200);
        Uninstall();
    }
}

TEST_F(GameManagerTest, EscapeSavesAndLeavesInAnyBuild) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        engine::Application::Configure().debugBuild = dev;
        Launch();
        gm->remainRetrive = 1;
        Press(KeyCode::Escape);
        EXPECT_EQ(store_->GetInt("RemainRetrive"), 1);
        EXPECT_TRUE(E().quitRequested()) << "without a consent report the exit is immediate";
        // The quit is already requested, so Close drops the engine without stepping another frame.
        Close();
    }
}

}  // namespace
}  // namespace game
