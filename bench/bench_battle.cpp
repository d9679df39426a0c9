// Ten minutes of game time of a world's battles, headless at time scale 1, as a player plays them:
// the battle scene "Game" with every frame system (physics, value animations, UI and its event
// system; nothing is drawn headless), the spawner playing the authored waves, the turret, its
// allies, the coin drops and their floating numbers. The player's part is played with taps, a
// press in one frame and the release in the next, as the automation's "tap" gives them: the home
// screen's battle button starts a battle, the board's tabs and buy buttons buy upgrades, the result
// view's claim button ends a won battle. Between taps the pointer rests where the last one left it,
// as a mouse does.
//
// The player follows a fixed upgrade plan: the permanent levels of a player some days in (attack
// and hit points at level 10, rate of fire and regeneration at 5), and in battle the next upgrade
// of a fixed list is bought the moment the battle coin affords it. A won battle is claimed and the
// same world started again; a fall (which the plan should not see in world 1) is counted and
// revived without the revive view.
//
// Target for world 1: at least 1,500 times faster than real time on one core, that is ten minutes
// of game time in 0.4 s or less (release build).
//
//   bench_battle [--seconds S] [--world N] [--factory L] [--no-upgrades] [--direct] [--seed N]
//
// --factory sets the permanent levels (L for attack and hit points, L / 2 for the other two);
// --no-upgrades fights on the starting values alone, to see how far each world gets without help;
// --direct plays without the pointer: battles start, purchases and claims are made by calling the
// game, the pointer never moves (what the UI's hit tests cost is the difference).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/StandardSystems.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIQuery.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/scenes/GameScene.h"
#include "game/ui/MainBoard.h"
#include "game/ui/GameView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeItem.h"
#include "game/waves/EnemyGenerator.h"

namespace {

using namespace game;
using TYPE = UpgradeItemModel::TYPE;

struct Options {
    double seconds = 600.0;
    int world = 0;  // from 0
    bool upgrades = true;
    bool taps = true;
    int factory = 10;  // permanent levels of attack and hit points (half as many of rate and regeneration)
    std::uint32_t seed = 7;
};

// The rows the plan buys, over and over, in this order: mostly damage and rate of fire, some hit
// points and regeneration, and reach.
struct Purchase {
    TYPE type;
    std::size_t row;
};
const std::vector<Purchase> kPlan = {
    {TYPE::ATK, 0}, {TYPE::ATK, 2}, {TYPE::HP, 0}, {TYPE::ATK, 0}, {TYPE::HP, 1}, {TYPE::ATK, 0},
    {TYPE::ATK, 2}, {TYPE::HP, 0},  {TYPE::ATK, 0}, {TYPE::ATK, 1}, {TYPE::HP, 0}, {TYPE::ATK, 0},
};

struct Battle {
    int waves = 0;  // waves completed (the wave count after a win)
    bool won = false;
    int falls = 0;
    std::string fellIn;  // the waves (from 1) the turret fell in
    std::int32_t kills = 0, bosses = 0, coin = 0, purchases = 0;
    double seconds = 0;
    double startedAt = 0;
    bool over = false;
    bool running = false;  // still on when the run ended
};

// The processor time of this thread: on a shared machine, the part of the wall time other
// programs took is not in it.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::filesystem::path TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-battle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// An in-battle purchase as the board makes it: the coin goes, the level rises, the turret (or
// the allies) take the new value.
bool Buy(GameManager& gm, const Purchase& p) {
    UpgradeItemModel& row = gm.dataManager->GetList(p.type).at(p.row);
    if (gm.goldInGame < row.upgradeCoin || row.currentValue >= row.nextValue) return false;
    gm.goldInGame -= row.upgradeCoin;
    row.UpInGameLevel();
    TurretController& turret = *gm.turretController;
    switch (p.type) {
        case TYPE::ATK: turret.UpdateAttack(); break;
        case TYPE::HP:
            turret.UpdateHP();
            turret.UpdateShieldHP();
            break;
        case TYPE::SATELLITE:
            gm.fireBallManager->ShowFireBall(engine::RoundToInt(gm.dataManager->turretSatelliteUpgradeData[0].currentValue));
            break;
        case TYPE::COIN: break;
    }
    return true;
}

// Taps as the automation gives them: the press in one frame, the release in the next; the
// pointer stays where it was released.
class Finger {
public:
    // Whether a tap is under way: pressed, or its release not yet played.
    bool busy() const { return phase_ != Phase::Idle; }
    // Presses on the element's centre; false (and nothing pressed) when a tap there would not
    // reach it: hidden, covered, still fading in.
    bool Tap(const engine::GameObject* element) {
        if (busy() || !element) return false;
        const engine::ui::UIQuery::TapCheck check = engine::ui::UIQuery::CheckTap(element);
        if (!check.ok()) return false;
        engine::Input::QueuePointer(check.pointerPoint, true);
        at_ = check.pointerPoint;
        phase_ = Phase::Pressed;
        ++taps;
        return true;
    }
    // After every frame: the release follows the press's frame.
    void AfterFrame() {
        if (phase_ == Phase::Pressed) {
            engine::Input::QueuePointer(at_, false);
            phase_ = Phase::Released;
        } else if (phase_ == Phase::Released) {
            phase_ = Phase::Idle;
        }
    }
    int taps = 0;

private:
    enum class Phase { Idle, Pressed, Released };
    Phase phase_ = Phase::Idle;
    engine::Vector2 at_;
};

// The board's tabs are its upgrade categories.
const char* TabButtonPath(MainBoard::Tab tab) {
    switch (tab) {
        case MainBoard::Tab::ATK: return "Canvas/GameView/MainBoard/AttackTab";
        case MainBoard::Tab::HP: return "Canvas/GameView/MainBoard/DefenseTab";
        case MainBoard::Tab::COIN: return "Canvas/GameView/MainBoard/ResourceTab";
        case MainBoard::Tab::SATELLITE: break;
    }
    return "Canvas/GameView/MainBoard/AlliesTab";
}

bool Affordable(const GameManager& gm, const Purchase& p) {
    const UpgradeItemModel& row = gm.dataManager->GetList(p.type).at(p.row);
    return gm.goldInGame >= row.upgradeCoin && row.currentValue < row.nextValue;
}

// The next tap towards buying `p` on the battle board: its tab first, then its buy button.
enum class Tapped { Nothing, Tab, BuyButton };
Tapped TapPurchase(Finger& finger, GameManager& gm, const Purchase& p) {
    MainBoard& board = *gm.uiManager->gameView->mainBoard;
    const MainBoard::Tab tab = p.type;
    if (board.selectedTab() != tab)
        return finger.Tap(engine::FindGameObjectByPath(TabButtonPath(tab))) ? Tapped::Tab : Tapped::Nothing;
    const auto& rows = board.Rows(tab);
    if (p.row >= rows.size() || !rows[p.row] || !rows[p.row]->upgradeBtn) return Tapped::Nothing;
    return finger.Tap(rows[p.row]->upgradeBtn->gameObject()) ? Tapped::BuyButton : Tapped::Nothing;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seconds") o.seconds = std::max(1.0, std::atof(next()));
        else if (a == "--world") o.world = std::max(1, std::atoi(next())) - 1;
        else if (a == "--no-upgrades") o.upgrades = false;
        else if (a == "--direct") o.taps = false;
        else if (a == "--factory") o.factory = std::max(0, std::atoi(next()));
        else if (a == "--seed") o.seed = static_cast<std::uint32_t>(std::strtoul(next(), nullptr, 10));
        else {
            std::fprintf(stderr, "usage: bench_battle [--seconds S] [--world N] [--factory L] [--no-upgrades] [--direct] [--seed N]\n");
            std::exit(2);
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    engine::Debug::SetStderrEnabled(false);
    const std::filesystem::path dataDir = TempDataDir();
    std::vector<Battle> battles;
    long frames = 0;
    int taps = 0;
    double wallSeconds = 0, cpuSeconds = 0, worstFrameUs = 0;
    {
        auto store = engine::SettingsStore::OpenInDir(dataDir);
        engine::PlayerPrefs::Use(store.get());
        if (o.upgrades) {
            // Permanent levels bought in the factory, saved under the rows' names before the scene reads them.
            engine::PlayerPrefs::SetInt("ATK", o.factory);
            engine::PlayerPrefs::SetInt("HP", o.factory);
            engine::PlayerPrefs::SetInt("ATK_SPEED", o.factory / 2);
            engine::PlayerPrefs::SetInt("REGEN", o.factory / 2);
        }
        engine::Engine::Options engineOptions;
        engineOptions.seed = o.seed;
        engineOptions.seedGiven = true;
        engine::Engine e(engineOptions);
        engine::InstallStandardSystems(e);
        RegisterScenes();
        engine::SceneManager::LoadSceneNow(kGameSceneName);
        e.Step();
        GameManager& gm = *GameManager::instance;
        EnemyGenerator& generator = *gm.enemyGenerator;
        if (o.world >= static_cast<int>(generator.levelData.size())) {
            std::fprintf(stderr, "bench_battle: there are %zu worlds\n", generator.levelData.size());
            return 2;
        }
        engine::Time::SetTimeScale(1.f);

        Finger finger;
        auto tapPath = [&finger](const char* path) { return finger.Tap(engine::FindGameObjectByPath(path)); };
        // Without taps, each battle as the result view ends one: home (in-battle levels back to
        // 0), then a new battle of the same world.
        auto startDirect = [&] {
            if (gm.currentState != GAME_STATE::HOME_MENU) gm.BackToHome();
            gm.currentWorld = o.world;
            gm.InitGame();
        };
        auto finish = [&](Battle& b, bool won) {
            b.won = won;
            b.waves = generator.currentWave;
            b.kills = gm.currentKilledEnemy;
            b.bosses = gm.currentKilledBoss;
            b.seconds = engine::Time::timeAsDouble() - b.startedAt;
            b.over = true;
        };
        auto row = [&gm](const Purchase& p) -> UpgradeItemModel& { return gm.dataManager->GetList(p.type).at(p.row); };
        std::size_t next = 0;
        std::int32_t levelBefore = -1;  // the in-battle level of the row whose buy button was tapped
        if (!o.taps) startDirect();
        const long total = std::lround(o.seconds * 60.0);
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = ThreadSeconds();
        for (long i = 0; i < total; ++i) {
            const auto f0 = std::chrono::steady_clock::now();
            e.Step();
            worstFrameUs = std::max(worstFrameUs,
                                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - f0).count());
            finger.AfterFrame();
            const GAME_STATE state = gm.currentState;
            if (state == GAME_STATE::PLAYING && (battles.empty() || battles.back().over)) {
                battles.push_back({});
                battles.back().startedAt = engine::Time::timeAsDouble();
                next = 0;
                levelBefore = -1;
            }
            if (state == GAME_STATE::HOME_MENU) {
                // The world to play is the player's choice, made before the tap.
                gm.currentWorld = o.world;
                tapPath("Canvas/HomeView/BattleButton");
                continue;
            }
            if (battles.empty()) continue;
            Battle& b = battles.back();
            b.coin = std::max(b.coin, gm.goldInGame);
            switch (state) {
                case GAME_STATE::PLAYING:
                    if (!o.upgrades) break;
                    if (!o.taps) {
                        while (Buy(gm, kPlan[next])) {
                            ++b.purchases;
                            next = (next + 1) % kPlan.size();
                        }
                        break;
                    }
                    if (finger.busy()) break;
                    if (levelBefore >= 0 && row(kPlan[next]).inGameLevel > levelBefore) {
                        ++b.purchases;
                        next = (next + 1) % kPlan.size();
                    }
                    levelBefore = -1;
                    if (Affordable(gm, kPlan[next]) && TapPurchase(finger, gm, kPlan[next]) == Tapped::BuyButton)
                        levelBefore = row(kPlan[next]).inGameLevel;
                    break;
                case GAME_STATE::GAME_OVER:
                    if (o.upgrades) {
                        ++b.falls;
                        b.fellIn += (b.fellIn.empty() ? "" : ",") + std::to_string(generator.currentWave + 1);
                        gm.Retrive();
                        break;
                    }
                    // Alone the turret's battle ends where it falls: give up, then claim.
                    if (!b.over) {
                        b.falls = 1;
                        finish(b, false);
                    }
                    if (!o.taps)
                        startDirect();
                    else if (!tapPath("Canvas/RetriveView/Panel/Body/GiveUpButton"))
                        tapPath("Canvas/ResultView/Panel/Body/ClaimButton");
                    break;
                case GAME_STATE::WIN:
                    if (!b.over) finish(b, true);
                    if (!o.taps)
                        startDirect();
                    else
                        tapPath("Canvas/ResultView/Panel/Body/ClaimButton");
                    break;
                default: break;
            }
        }
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuSeconds = ThreadSeconds() - cpu0;
        frames = total;
        if (!battles.empty() && !battles.back().over) {
            finish(battles.back(), false);
            battles.back().running = true;
        }
        taps = finger.taps;
        engine::PlayerPrefs::Use(nullptr);
    }
    std::filesystem::remove_all(dataDir);

    const double gameSeconds = static_cast<double>(frames) / 60.0;
    const std::string plan = o.upgrades ? "factory level " + std::to_string(o.factory) + " and the in-battle plan"
                                        : "no upgrades";
    std::printf("bench_battle: world %d, %.0f s of game time (%ld frames of 1/60 s) at time scale 1, %s, %s\n",
                o.world + 1, gameSeconds, frames, plan.c_str(),
                o.taps ? ("played with " + std::to_string(taps) + " taps").c_str() : "played without the pointer");
    std::printf("%7s %6s %6s %6s %6s %7s %9s %10s %8s  %s\n", "battle", "result", "waves", "kills", "bosses", "falls",
                "purchases", "max coin", "seconds", "fell in waves");
    for (std::size_t i = 0; i < battles.size(); ++i) {
        const Battle& b = battles[i];
        std::printf("%7zu %6s %6d %6d %6d %7d %9d %10d %8.1f  %s\n", i + 1, b.running ? "on" : (b.won ? "won" : "fell"),
                    b.waves, b.kills, b.bosses, b.falls, b.purchases, b.coin, b.seconds, b.fellIn.c_str());
    }
    std::printf("wall time %.3f s, %.1f us a frame (worst %.0f us), %.0f times faster than real time (target: 1,500, "
                "0.4 s)\n",
                wallSeconds, wallSeconds * 1e6 / static_cast<double>(frames), worstFrameUs, gameSeconds / wallSeconds);
    std::printf("processor time %.3f s, %.1f us a frame, %.0f times faster than real time\n", cpuSeconds,
                cpuSeconds * 1e6 / static_cast<double>(frames), gameSeconds / cpuSeconds);
    return 0;
}
