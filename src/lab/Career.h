#pragma once
// One simulated player's career: a fresh installation played for a number of hours by a plan,
// battle after battle, through the game's own operations (what the buttons call), never through
// a model of the game.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "lab/BattleRecord.h"
#include "lab/GameSession.h"
#include "lab/Plan.h"
#include "lab/Spending.h"

namespace game {
class GameManager;
class UIManager;
class UpgradeItem;
}  // namespace game

namespace lab {

struct CareerSetup {
    Plan plan;
    std::uint32_t seed = 1;
    double hours = 1.0;            // play time
    std::filesystem::path assets;  // empty: the game's own
    GameSession::Frame frame = GameSession::Frame::NO_POINTER;
};

class Career {
public:
    using BattleSink = std::function<void(const BattleRecord&)>;
    using ProgressSink = std::function<void(double playedSeconds)>;

    explicit Career(CareerSetup setup);
    ~Career();

    // Plays until the play time is used up: every battle goes to `onBattle` when it has been
    // claimed (the last one, cut off by the end of the time, too). `onProgress` hears the play
    // time now and then. Returns why the career could not be played, or "".
    std::string Play(const BattleSink& onBattle, const ProgressSink& onProgress = {});

    // Play time so far: frames, and the videos watched while the game waited behind them.
    double playedSeconds() const;

private:
    bool TimeUp() const { return playedSeconds() >= endSeconds_; }
    void Step();
    // The frame a tap holds the finger down; call the button's operation after it.
    bool Press();
    // Lets `seconds` of play time pass (a tap at home, waiting for a view); false once time is up.
    bool Wait(double seconds);
    // A rewarded video the plan asks for: whether one was there (it has then been watched).
    bool WatchVideo(BattleRecord& record);

    void HomeVisit(BattleRecord& record);
    void ClaimIdle();
    void VisitStore(BattleRecord& record);
    void OpenChest(BattleRecord& record);
    void VisitFactory(BattleRecord& record);
    // The purchases the factory offers now, with the rows that sell them (null for an unlock).
    std::vector<Offer> FactoryOffers(std::vector<game::UpgradeItem*>& rows) const;
    void PlayBattle(BattleRecord& record);
    void OpenBoard();
    void BuyOnBoard(BattleRecord& record, Spending& spent);
    void FourTimesOffer(BattleRecord& record);
    void OnFall(BattleRecord& record);
    void ReviveOrGiveUp(BattleRecord& record);
    void ClaimResult(BattleRecord& record);
    // The money columns since the previous row, and the wallet now.
    void CloseRecord(BattleRecord& record);

    std::string EnemyName(int type) const;

    CareerSetup setup_;
    double endSeconds_ = 0.0;
    std::unique_ptr<GameSession> session_;
    game::GameManager* gm_ = nullptr;
    game::UIManager* ui_ = nullptr;
    std::mt19937 videos_;  // the lab's own stream: the game's random state stays the game's
    double videoSeconds_ = 0.0;
    int battles_ = 0;

    // Home currencies at the previous row, and what was spent of them since.
    std::int32_t lastGold_ = 0, lastGems_ = 0;
    std::int32_t goldSpent_ = 0, gemsSpent_ = 0;
    Spending factorySpent_;  // gold, by tab, over the career
};

}  // namespace lab
