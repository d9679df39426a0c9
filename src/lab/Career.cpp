#include "lab/Career.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/progression/Common.h"
#include "game/records/TurretLockConfig.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeItem.h"
#include "game/records/EnemyConfig.h"
#include "game/waves/EnemyGenerator.h"

namespace lab {
namespace {

using game::GAME_STATE;
using game::MainBoard;
using game::UpgradeItemModel;

constexpr double kProgressEvery = 60.0;  // seconds of play between two progress reports
// Used only to decide whether a chest can be afforded; OpenChest measures what was really taken.
constexpr std::int32_t kChestGems = 20;
// Gold claimed arrives one second of game time later; the player waits for the counter.
constexpr double kGoldArrives = 1.0;

// Null means that no row is known: there is no turret configuration, or itemID lies past the rows
// of its type. A negative itemID becomes a huge index and is caught by the same test.
const game::UpgradeItemData* ConfiguredRow(const game::GameManager& gm, const UpgradeItemModel& model) {
    if (!gm.configManager || !gm.configManager->turretConfig) return nullptr;
    const auto& rows = gm.configManager->turretConfig->ArrayOf(model.type);
    const auto index = static_cast<std::size_t>(model.itemID);
    return index < rows.size() ? &rows[index] : nullptr;
}

// Whether one more level of `model` is worth buying: it must raise the value, and the value must
// still be below the designer's ceiling (maxValue), which the game itself does not enforce.
bool WorthALevel(const game::GameManager& gm, const UpgradeItemModel& model) {
    if (!(model.nextValue > model.currentValue)) return false;
    const game::UpgradeItemData* row = ConfiguredRow(gm, model);
    // Without a row, or with a maxValue of 0 or less, there is no ceiling. Under a ceiling of 10 a
    // value of 9 still buys a level, even one that goes past 10; at 10 the buying stops.
    return !row || row->maxValue <= 0.0 || model.currentValue < row->maxValue;
}

void SelectTab(MainBoard& board, MainBoard::Tab tab) {
    switch (tab) {
        case MainBoard::Tab::ATK: board.ClickAtkTab(); break;
        case MainBoard::Tab::HP: board.ClickDefenseTab(); break;
        case MainBoard::Tab::COIN: board.ClickResourceTab(); break;
        case MainBoard::Tab::SATELLITE: board.ClickAlliesTab(); break;
    }
}

constexpr const auto& kBoardTabs = game::kUpgradeCategories;
using FactoryTab = game::FactoryView::Tab;
constexpr const auto& kFactoryTabs = game::kUpgradeCategories;

// Whether a rule buys anything of a tab at all (an unlock of a tab it never buys from is waste).
bool BuysFrom(const SpendRule& rule, int tab) {
    const auto t = static_cast<std::size_t>(tab);
    if (rule.closed[t]) return false;
    switch (rule.pick) {
        case SpendRule::Pick::NOTHING: return false;
        case SpendRule::Pick::CHEAPEST: return true;
        case SpendRule::Pick::WEIGHTED: return rule.weights[t] > 0.0;
        case SpendRule::Pick::VALUE: return true;
    }
    return false;
}

}  // namespace

// The end time and the video generator are computed from setup_, not from the parameter, which has
// been moved from by then. Members are initialised in the order the class declares them, so setup_
// must stay declared before both. The generator's seed depends only on the career's seed, so the
// same seed repeats the same draws.
Career::Career(CareerSetup setup)
    : setup_(std::move(setup)), endSeconds_(setup_.hours * 3600.0), videos_(setup_.seed ^ 0x9e3779b9u) {}

Career::~Career() = default;

// The two parts are kept apart because a video advances no frame. Before Play has made a session,
// the first part counts as 0.
double Career::playedSeconds() const { return (session_ ? session_->playedSeconds() : 0.0) + videoSeconds_; }

void Career::Step() {
    session_->Step();
    if (session_->quit() && error_.empty()) error_ = "the game stopped: " + session_->LastErrorLine();
    if (inBattle_) TrackBattle();
}

// Between two looks the battle coin moves by the drops (kills' and gifts', counted by the game)
// and, in the frame the result view fills itself, by the bonus; what the lab does itself (a
// purchase, the four-times offer) is booked around the call and never reaches this.
void Career::TrackBattle() {
    const game::GameManager& gm = *gm_;
    const std::int64_t kills = gm.coinDroppedForKills - lastKills_;
    const std::int64_t gifts = gm.coinDroppedAsGifts - lastGifts_;
    const std::int64_t rest = gm.goldInGame - lastCoin_ - kills - gifts;
    Credit(Source::COIN_KILLS, kills);
    Credit(Source::COIN_GIFTS, gifts);
    // The result settles (and adds its bonus) as it starts to show: its offer opens at once.
    if (!resultShown_ && ui_->resultView->IsWaiting()) {
        resultShown_ = true;
        Credit(Source::COIN_BONUS, rest);
    } else {
        unexplainedCoin_ += rest;
    }
    lastKills_ = gm.coinDroppedForKills;
    lastGifts_ = gm.coinDroppedAsGifts;
    lastCoin_ = gm.goldInGame;
    if (battle_ && gm.enemyGenerator) {
        const int progress = Progress(battle_->world - 1, gm.enemyGenerator->currentWave);
        if (progress > best_) {
            best_ = progress;
            const double now = playedSeconds() / 3600.0;
            if (!battle_->bestFromHours) battle_->bestFromHours = now;
            battle_->bestToHours = now;
        }
    }
}

int Career::Progress(int world, int waves) const {
    if (world < 0 || static_cast<std::size_t>(world) >= wavesBefore_.size()) return 0;
    return wavesBefore_[static_cast<std::size_t>(world)] + waves;
}

void Career::Credit(Source source, std::int64_t amount, double from) {
    if (amount == 0) return;
    pending_[static_cast<std::size_t>(source)] += amount;
    ledger_.Book(source, static_cast<double>(amount), from, playedSeconds());
}

void Career::Bought(Purchase::Where where, const std::string& item, int level, std::int32_t price, int battle) {
    if (!sinks_ || !sinks_->onPurchase) return;
    Purchase p;
    p.plan = setup_.plan.name;
    p.seed = setup_.seed;
    p.battle = battle;
    p.hours = playedSeconds() / 3600.0;
    p.where = where;
    p.item = item;
    p.level = level;
    p.price = price;
    p.currency = where == Purchase::Where::BOARD ? Currency::COIN : Currency::GOLD;
    sinks_->onPurchase(p);
}

// A tap: the finger goes down for a frame and the button acts as it comes up, at the start of the
// next frame, which is where the caller's operation runs.
bool Career::Press() {
    // The frame runs before the time is checked, so a press costs one even when the time is
    // already up. Many callers ignore the answer and carry out the tap; the time is then checked
    // by a later Wait or loop.
    Step();
    return !TimeUp();
}

bool Career::Wait(double seconds) {
    // Rounded to the nearest frame, so a wait shorter than half a frame runs none.
    const long frames = std::lround(seconds * GameSession::kFramesPerSecond);
    for (long i = 0; i < frames && !TimeUp(); ++i) Step();
    return !TimeUp();
}

bool Career::WatchVideo(BattleRecord& record) {
    const VideoHabit& habit = setup_.plan.videos;
    // 24 bits of the stream as a fraction in [0, 1).
    const double draw = static_cast<double>(videos_() >> 8) / 16777216.0;
    // The fill is the chance that a video plays: at 0.9 a draw of 0.95 fails and costs no play
    // time, and at 1 no draw fails. Each call takes one number from the stream, whatever the
    // outcome.
    if (draw >= habit.fill) return false;
    // The game waits behind the video: play time passes, its frames do not.
    videoSeconds_ += habit.seconds;
    ++record.videos;
    return true;
}

std::string Career::EnemyName(int type) const {
    const auto& config = gm_->configManager ? gm_->configManager->enemyConfig : nullptr;
    if (!config || type < 0 || static_cast<std::size_t>(type) >= config->enemyList.size()) return "unknown";
    std::string name = config->enemyList[static_cast<std::size_t>(type)].enemyName;
    // The comma separates CSV fields, and the other two marks structure the list of falls, so none
    // may appear in a name. The change is made on a copy; the configuration keeps its text.
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ',' || c == ';' || c == ':'; }, ' ');
    return name;
}

std::string Career::Play(const Sinks& sinks) {
    sinks_ = &sinks;
    const auto& onProgress = sinks.onProgress;
    session_ = std::make_unique<GameSession>(setup_.seed, setup_.assets, setup_.frame);
    if (!session_->error().empty()) return session_->error();
    gm_ = &session_->gm();
    ui_ = gm_->uiManager.get();
    if (!ui_ || !ui_->homeView || !ui_->homeTab || !ui_->factoryView || !ui_->storeView || !ui_->rewardView ||
        !ui_->gameView || !ui_->gameView->mainBoard || !ui_->retriveView || !ui_->resultView || !gm_->enemyGenerator ||
        !gm_->dataManager || !gm_->turretController || !gm_->configManager || !gm_->configManager->turretLockConfig)
        return "the battle scene lacks a view or a manager the lab plays through";
    int waves = 0;
    for (const auto& world : gm_->enemyGenerator->levelData) {
        wavesBefore_.push_back(waves);
        waves += static_cast<int>(world.listEnemyWave.size());
    }

    double reported = 0.0;
    while (!TimeUp()) {
        BattleRecord record;
        record.plan = setup_.plan.name;
        record.seed = setup_.seed;
        HomeVisit(record);
        if (TimeUp()) break;
        PlayBattle(record);
        CloseRecord(record);
        if (sinks.onBattle) sinks.onBattle(record);
        if (!error_.empty()) return error_;
        if (unexplainedCoin_ != 0)
            return fmt::format("battle {}: {} battle coin came from no source the lab knows", record.battle,
                               unexplainedCoin_);
        if (onProgress && playedSeconds() - reported >= kProgressEvery) {
            reported = playedSeconds();
            onProgress(reported);
        }
        if (setup_.untilWorld > 0 && record.result == BattleRecord::Result::WON && record.world >= setup_.untilWorld)
            break;
    }
    if (Stopped()) return "stopped";
    if (onProgress) onProgress(std::min(playedSeconds(), endSeconds_));
    return error_;
}

// Between two battles, in the order a player meets them: the idle reward on the home screen,
// the store, the factory, then the battle button. Every tap takes the plan's time.
void Career::HomeVisit(BattleRecord& record) {
    if (!Wait(setup_.plan.tapSeconds)) return;
    ClaimIdle();
    // The tab bar to the store and the factory shows once the first battle is over.
    if (!ui_->homeTab->isShow) return;
    VisitStore(record);
    VisitFactory(record);
}

void Career::ClaimIdle() {
    const Plan& plan = setup_.plan;
    game::HomeView& home = *ui_->homeView;
    if (!plan.claimsIdle || TimeUp()) return;
    const double full = home.CurrentClaimTimer() / game::Common::CLAIM_TIMER;
    if (full < plan.claimIdleAt || (home.CurrentGoldClaim() == 0 && home.CurrentGemsClaim() == 0)) return;
    const std::int32_t gold = gm_->currentGold, gems = gm_->currentGem;
    Press();
    home.ClaimRW();
    Wait(std::max(plan.tapSeconds, kGoldArrives));
    // Earned while the bar filled: since the last claim.
    Credit(Source::GOLD_IDLE, gm_->currentGold - gold, lastIdleClaim_);
    Credit(Source::GEMS_IDLE, gm_->currentGem - gems, lastIdleClaim_);
    lastIdleClaim_ = playedSeconds();
}

void Career::VisitStore(BattleRecord& record) {
    const Plan& plan = setup_.plan;
    game::GameManager& gm = *gm_;
    auto chestDue = [&] { return plan.luckyChest && gm.currentGem - kChestGems >= plan.chestKeepGems; };
    if ((plan.videos.freeGemsPerVisit == 0 && !chestDue()) || TimeUp()) return;
    Press();
    ui_->homeTab->ChooseStore();
    if (!Wait(plan.tapSeconds)) return;
    for (int i = 0; i < plan.videos.freeGemsPerVisit && !TimeUp(); ++i) {
        Press();
        ui_->storeView->GetFreeGems();
        if (WatchVideo(record)) {
            const std::int32_t gems = gm_->currentGem;
            ui_->storeView->GetFreeGemsCB();
            Credit(Source::GEMS_FREE, gm_->currentGem - gems);
        }
        Wait(plan.tapSeconds);
    }
    // A chest closes the store's offer: the next one is bought on another visit to the store.
    bool first = true;
    while (chestDue() && !TimeUp()) {
        if (!first) {
            Press();
            ui_->homeTab->ChooseStore();
            if (!Wait(plan.tapSeconds)) return;
        }
        first = false;
        OpenChest(record);
    }
    if (ui_->storeView->isShow) {
        Press();
        ui_->homeTab->ChooseHome();
    }
    Wait(plan.tapSeconds);
}

void Career::OpenChest(BattleRecord& record) {
    const Plan& plan = setup_.plan;
    const std::int32_t gems = gm_->currentGem;
    Press();
    ui_->storeView->OpenChest();
    gemsSpent_ += std::max(0, gems - gm_->currentGem);
    ++record.chests;
    if (!Wait(plan.tapSeconds)) return;
    game::RewardView& chest = *ui_->rewardView;
    const std::int32_t gold = gm_->currentGold, before = gm_->currentGem;
    bool doubled = false;
    if (plan.videos.doubleChest) {
        Press();
        chest.ClaimX2();
        if (WatchVideo(record)) {
            chest.ClaimX2CB();
            doubled = true;
        }
    }
    if (!doubled) {
        Press();
        chest.Claim();
    }
    Wait(std::max(plan.tapSeconds, kGoldArrives));
    // A doubled chest pays twice: once as the chest, once for the video.
    const std::int64_t goldPaid = gm_->currentGold - gold, gemsPaid = gm_->currentGem - before;
    const std::int64_t goldVideo = doubled ? goldPaid / 2 : 0, gemsVideo = doubled ? gemsPaid / 2 : 0;
    Credit(Source::GOLD_CHEST, goldPaid - goldVideo);
    Credit(Source::GOLD_VIDEO, goldVideo);
    Credit(Source::GEMS_CHEST, gemsPaid - gemsVideo);
    Credit(Source::GEMS_VIDEO, gemsVideo);
}

// Fills two lists in step: rows[i] is the row behind offers[i], and a null row marks an unlock,
// which has no row to tap. VisitFactory uses one index for both, so whatever adds to one must add
// to the other.
std::vector<Offer> Career::FactoryOffers(std::vector<game::UpgradeItem*>& rows) const {
    const FactoryRule& rule = setup_.plan.factory;
    game::FactoryView& factory = *ui_->factoryView;
    std::vector<Offer> offers;
    rows.clear();
    for (FactoryTab tab : kFactoryTabs) {
        const int t = static_cast<int>(tab);
        for (game::UpgradeItem* row : factory.VisibleRows(tab)) {
            const UpgradeItemModel* model = row->currentData();
            if (!model || rule.Skips(model->nameID) || !WorthALevel(*gm_, *model)) continue;
            offers.push_back({t, model->upgradeGold, false, row->itemID, model->nameID});
            rows.push_back(row);
        }
        // The tab's number is reused as the item type, so the two enumerations must keep the same
        // order.
        const auto& sets = gm_->configManager->turretLockConfig->ListOf(static_cast<UpgradeItemModel::TYPE>(t));
        // Only the set after the current level is offered, so levels open one at a time: at level
        // 2 the candidate is sets[3], if there is one.
        const auto next = static_cast<std::size_t>(factory.UnlockLevel(tab)) + 1;
        // The test for an empty set protects front() below, whose name the offer carries.
        if (next < sets.size() && BuysFrom(rule, t) && !sets[next].attSet.empty()) {
            offers.push_back({t, sets[next].unlockPrice, true, static_cast<int>(next), sets[next].attSet.front()});
            rows.push_back(nullptr);
        }
    }
    return offers;
}

void Career::VisitFactory(BattleRecord& record) {
    const Plan& plan = setup_.plan;
    if (plan.factory.pick == SpendRule::Pick::NOTHING || TimeUp()) return;
    game::FactoryView& factory = *ui_->factoryView;
    Press();
    ui_->homeTab->ChooseFactory();
    if (!Wait(plan.tapSeconds)) return;
    // A look at every tab, as the rows and offers of a tab show only when it is open.
    for (FactoryTab tab : kFactoryTabs) {
        Press();
        factory.ClickTab(tab);
    }
    std::vector<game::UpgradeItem*> rows;
    while (!TimeUp()) {
        const std::vector<Offer> offers = FactoryOffers(rows);
        const auto pick = NextPurchase(plan.factory, plan.factory.unlocks, offers, factorySpent_, gm_->currentGold);
        if (!pick) break;
        const Offer& offer = offers[*pick];
        const auto tab = static_cast<FactoryTab>(offer.tab);
        if (factory.CurrentTab() != tab) {
            Press();
            factory.ClickTab(tab);
        }
        Press();
        const std::int32_t before = gm_->currentGold;
        if (offer.unlock) factory.Unlock(tab);
        else rows[*pick]->ProcessUpgradeItem();
        if (gm_->currentGold == before) break;  // it did not sell: never loop on it
        goldSpent_ += before - gm_->currentGold;
        factorySpent_.Add(offer);
        if (offer.unlock) {
            Bought(Purchase::Where::UNLOCK, fmt::format("{} set {}", kTabNames[static_cast<std::size_t>(offer.tab)], offer.index),
                   offer.index, before - gm_->currentGold, battles_ + 1);
        } else {
            const UpgradeItemModel* model = rows[*pick]->currentData();
            Bought(Purchase::Where::FACTORY, offer.nameID, model ? model->baseLevel : 0, before - gm_->currentGold,
                   battles_ + 1);
        }
        ++(offer.unlock ? record.unlocks : record.factoryBuys);
        Wait(plan.tapSeconds);
    }
    Press();
    ui_->homeTab->ChooseHome();
    Wait(plan.tapSeconds);
}

void Career::PlayBattle(BattleRecord& record) {
    game::GameManager& gm = *gm_;
    game::EnemyGenerator& generator = *gm.enemyGenerator;
    record.battle = ++battles_;
    record.startHours = playedSeconds() / 3600.0;
    // After the last world is won its battles are played again.
    const int world = generator.WorldInRange(gm.currentWorld);
    record.world = world + 1;
    record.wavesInWorld = world >= 0 && static_cast<std::size_t>(world) < generator.levelData.size()
                              ? static_cast<int>(generator.levelData[static_cast<std::size_t>(world)].listEnemyWave.size())
                              : 0;
    const double start = playedSeconds();

    Press();
    ui_->homeView->GoBattle();
    // The books of the battle open with the world's start coin.
    record.coinStart = gm.goldInGame;
    battle_ = &record;
    inBattle_ = true;
    resultShown_ = false;
    lastCoin_ = gm.goldInGame;
    lastKills_ = gm.coinDroppedForKills;
    lastGifts_ = gm.coinDroppedAsGifts;
    while (engine::Time::timeScale() != setup_.plan.gameSpeed) {
        Press();
        ui_->gameView->ChangeGameSpeed();
    }
    const std::int32_t startCoin = record.coinStart;
    OpenBoard();

    Spending spent;
    const long lookEvery = std::max(1L, std::lround(setup_.plan.lookSeconds * GameSession::kFramesPerSecond));
    long nextLook = session_->frames() + lookEvery;
    bool down = false;      // the turret is down and the fall has been counted
    bool answered = false;  // the revive offer of this fall has been answered
    record.result = BattleRecord::Result::CUT;
    while (!TimeUp()) {
        Step();
        if (gm.currentState == GAME_STATE::GAME_OVER && !down) {
            down = true;
            answered = false;
            OnFall(record);
        } else if (gm.currentState == GAME_STATE::PLAYING) {
            down = false;
        }
        if (down && !answered && ui_->retriveView->isShow && ui_->retriveView->IsWaiting()) {
            answered = true;
            if (!Wait(setup_.plan.tapSeconds)) break;  // the offer is read before it is answered
            ReviveOrGiveUp(record);
        }
        if (ui_->resultView->isShow && ui_->resultView->IsWaiting()) {
            record.result = gm.currentState == GAME_STATE::WIN ? BattleRecord::Result::WON : BattleRecord::Result::LOST;
            record.wave = generator.currentWave;
            Wait(setup_.plan.tapSeconds);
            // Drops still in flight land on the result until it is claimed.
            record.coin = gm.goldInGame - startCoin;  // the bonus is in, the spending is added back below
            ClaimResult(record, start);
            break;
        }
        if (gm.currentState == GAME_STATE::PLAYING && session_->frames() >= nextLook) {
            nextLook = session_->frames() + lookEvery;
            BuyOnBoard(record, spent);
            FourTimesOffer(record);
        }
    }
    if (record.result == BattleRecord::Result::CUT) {
        record.wave = generator.currentWave;
        record.coin = gm.goldInGame - startCoin;
    }
    inBattle_ = false;
    battle_ = nullptr;
    record.spent = static_cast<std::int32_t>(spent.byTab[0] + spent.byTab[1] + spent.byTab[2] + spent.byTab[3]);
    record.coin += record.spent;
    record.seconds = playedSeconds() - start;
}

// Every tab is opened once, so that its rows are built and filtered for this battle; the unlock
// levels cannot change before the battle ends. The attack tab is left open.
void Career::OpenBoard() {
    MainBoard& board = *ui_->gameView->mainBoard;
    for (MainBoard::Tab tab : kBoardTabs) {
        Press();
        SelectTab(board, tab);
    }
    Press();
    SelectTab(board, MainBoard::Tab::ATK);
}

void Career::BuyOnBoard(BattleRecord& record, Spending& spent) {
    const SpendRule& rule = setup_.plan.battle;
    if (rule.pick == SpendRule::Pick::NOTHING) return;
    MainBoard& board = *ui_->gameView->mainBoard;
    while (gm_->currentState == GAME_STATE::PLAYING) {
        std::vector<Offer> offers;
        std::vector<game::UpgradeItem*> rows;
        for (MainBoard::Tab tab : kBoardTabs) {
            for (game::UpgradeItem* row : board.VisibleRows(tab)) {
                const UpgradeItemModel* model = row->currentData();
                if (!model || rule.Skips(model->nameID) || !WorthALevel(*gm_, *model)) continue;
                offers.push_back({static_cast<int>(tab), model->upgradeCoin, false, row->itemID, model->nameID});
                rows.push_back(row);
            }
        }
        const auto pick = NextPurchase(rule, FactoryRule::Unlocks::NEVER, offers, spent, gm_->goldInGame);
        if (!pick) return;
        const Offer& offer = offers[*pick];
        if (board.selectedTab() != static_cast<MainBoard::Tab>(offer.tab)) {
            Press();
            SelectTab(board, static_cast<MainBoard::Tab>(offer.tab));
        }
        Press();
        const std::int32_t before = gm_->goldInGame;
        rows[*pick]->ProcessUpgradeItem();
        lastCoin_ = gm_->goldInGame;
        if (gm_->goldInGame == before) return;  // the row did not sell: never loop on it
        spent.Add(offer);
        ++record.purchases;
        const UpgradeItemModel* model = rows[*pick]->currentData();
        Bought(Purchase::Where::BOARD, offer.nameID, model ? model->inGameLevel : 0, before - gm_->goldInGame,
               record.battle);
    }
}

void Career::FourTimesOffer(BattleRecord& record) {
    game::GameView& view = *ui_->gameView;
    if (!setup_.plan.videos.fourTimesCoin || !view.coinX4Random || !view.coinX4Random->activeSelf()) return;
    Press();
    view.GetX4Gold();
    if (WatchVideo(record)) {
        const std::int32_t before = gm_->goldInGame;
        view.GetX4GoldCB();
        Credit(Source::COIN_OFFER, gm_->goldInGame - before);
        lastCoin_ = gm_->goldInGame;
    }
}

void Career::OnFall(BattleRecord& record) {
    const game::EnemyGenerator& generator = *gm_->enemyGenerator;
    // Until it is revived this is the blow that lost the battle.
    record.fellTo = EnemyName(gm_->turretController->lastAttacker);
    // The counter holds completed waves, so the one being fought is one higher: a fall to a Walker
    // with two waves done is noted as "3:Walker".
    const std::string fall = std::to_string(generator.currentWave + 1) + ":" + record.fellTo;
    record.falls += (record.falls.empty() ? "" : ";") + fall;
}

void Career::ReviveOrGiveUp(BattleRecord& record) {
    game::GameManager& gm = *gm_;
    game::RetriveView& offer = *ui_->retriveView;
    const RevivePolicy& revive = setup_.plan.revive;
    // The video is tried first and gems second, so a video that does not play still leaves the
    // gems as a way back. Giving up comes last.
    if (revive.byVideo) {
        Press();
        offer.RetriveByRewardVideo();
        if (WatchVideo(record)) {
            offer.RetriveByRewardVideoCB();
            ++record.revives;
            // The fall stays in the list of falls; only the name of the deciding blow is cleared,
            // as the battle goes on.
            record.fellTo.clear();
            return;
        }
    }
    // The reserve must be left after paying: with keepGems at 10 the wallet has to hold
    // kReviveGems + 10.
    if (revive.byGems && gm.currentGem - game::RetriveView::kReviveGems >= revive.keepGems) {
        const std::int32_t gems = gm.currentGem;
        Press();
        offer.RetriveByGems();
        // The revive counts only if gems have left the wallet. Otherwise the code goes on to the
        // exit below.
        if (gm.currentGem < gems) {
            gemsSpent_ += gems - gm.currentGem;
            ++record.revives;
            record.fellTo.clear();
            return;
        }
    }
    Press();
    offer.Exit();
}

void Career::ClaimResult(BattleRecord& record, double battleStart) {
    game::ResultView& result = *ui_->resultView;
    const std::int32_t bank = gm_->currentGoldBar, gems = gm_->currentGem;
    bool doubled = false;
    if (setup_.plan.videos.doubleResult) {
        Press();
        result.ClaimX2();
        if (WatchVideo(record)) {
            result.ClaimX2CB();
            doubled = true;
        }
    }
    if (!doubled) {
        Press();
        result.Claim();
    }
    // The result's coin and gems were earned over the battle; the video's share at its end.
    const std::int64_t bankPaid = gm_->currentGoldBar - bank, gemsPaid = gm_->currentGem - gems;
    const std::int64_t bankVideo = doubled ? bankPaid / 2 : 0, gemsVideo = doubled ? gemsPaid / 2 : 0;
    Credit(Source::BANK_RESULT, bankPaid - bankVideo, battleStart);
    Credit(Source::BANK_VIDEO, bankVideo);
    Credit(Source::GEMS_RESULT, gemsPaid - gemsVideo, battleStart);
    Credit(Source::GEMS_VIDEO, gemsVideo);
}

void Career::CloseRecord(BattleRecord& record) {
    record.goldSpent = goldSpent_;
    record.gemsSpent = gemsSpent_;
    record.earned = pending_;
    pending_ = {};
    record.gold = gm_->currentGold;
    record.gems = gm_->currentGem;
    record.bank = gm_->currentGoldBar;
    goldSpent_ = gemsSpent_ = 0;
}

}  // namespace lab
