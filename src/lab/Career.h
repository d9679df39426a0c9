#pragma once
// One simulated player's career: a fresh installation played for a number of hours by a plan,
// battle after battle, through the game's own operations (what the buttons call), never through
// a model of the game.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lab/Attribution.h"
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
    int untilWorld = 0;            // ends the career once it has won this world (0: never)
    std::filesystem::path assets;  // empty: the game's own
    GameSession::Frame frame = GameSession::Frame::NO_POINTER;
};

class Career {
public:
    struct Sinks {
        std::function<void(const BattleRecord&)> onBattle;
        std::function<void(const Purchase&)> onPurchase;
        std::function<void(double playedSeconds)> onProgress;
        const std::atomic<bool>* stop = nullptr;  // when it turns true, the career ends at once
    };

    explicit Career(CareerSetup setup);
    ~Career();

    // Plays until the play time is used up: every battle goes to `onBattle` when it has been
    // claimed (the last one, cut off by the end of the time, too), every purchase to
    // `onPurchase` as it is made. `onProgress` hears the play time now and then. Returns why the
    // career could not be played on (or that it was stopped), or "".
    std::string Play(const Sinks& sinks);

    // Play time so far: frames, and the videos watched while the game waited behind them.
    double playedSeconds() const;
    // The income over play time, by source.
    const Ledger& ledger() const { return ledger_; }

private:
    bool Stopped() const { return sinks_ && sinks_->stop && sinks_->stop->load(std::memory_order_relaxed); }
    bool TimeUp() const { return playedSeconds() >= endSeconds_ || !error_.empty() || Stopped(); }
    // One frame; in battle the coin that arrived in it is booked by source.
    void Step();
    void TrackBattle();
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
    void ClaimResult(BattleRecord& record, double battleStart);
    // The money columns since the previous row, and the wallet now.
    void CloseRecord(BattleRecord& record);

    // Books what a source paid, from `from` to now in play seconds (at once when `from` is now).
    void Credit(Source source, std::int64_t amount, double from);
    void Credit(Source source, std::int64_t amount) { Credit(source, amount, playedSeconds()); }
    void Bought(Purchase::Where where, const std::string& item, int level, std::int32_t price, int battle);
    // Waves cleared over the career now, in the world of index `world` with `waves` completed.
    int Progress(int world, int waves) const;

    std::string EnemyName(int type) const;

    CareerSetup setup_;
    double endSeconds_ = 0.0;
    std::unique_ptr<GameSession> session_;
    game::GameManager* gm_ = nullptr;
    game::UIManager* ui_ = nullptr;
    std::mt19937 videos_;  // the lab's own stream: the game's random state stays the game's
    double videoSeconds_ = 0.0;
    int battles_ = 0;
    std::string error_;  // why the game stopped under the career
    const Sinks* sinks_ = nullptr;

    // The books: what arrived by source for the row being played, the income over time, and in
    // battle the coin counters at the last frame looked at.
    Amounts pending_{};
    Ledger ledger_;
    bool inBattle_ = false;
    bool resultShown_ = false;
    std::int64_t lastCoin_ = 0, lastKills_ = 0, lastGifts_ = 0;
    std::int64_t unexplainedCoin_ = 0;
    double lastIdleClaim_ = 0.0;
    BattleRecord* battle_ = nullptr;  // the battle being played
    std::vector<int> wavesBefore_;    // by world index: the waves of the worlds before it
    int best_ = 0;                    // the best progress of the career

    // What was spent of the home currencies since the previous row.
    std::int32_t goldSpent_ = 0, gemsSpent_ = 0;
    Spending factorySpent_;  // gold, by tab, over the career
};

}  // namespace lab
