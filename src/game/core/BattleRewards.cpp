/*
 * Turns kills and battle results into currency, and into the pooled gifts and numbers that show
 * it. A drop runs as a coroutine that shows its effects and credits the battle's coin through the
 * wallet. CalBonusReward adds its bonus to the same battle totals, and the claim methods pay those
 * totals out as banked coin and gems. The bonus therefore has to be added before a claim reads
 * them.
 */
#include "game/core/BattleRewards.h"

#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GiftItem.h"
#include "game/progression/DataManager.h"

namespace game {

namespace {

// A gift of one kind from the pool, shown at once; it goes back by itself.
void ShowGift(const engine::Template& giftItem, GiftItem::TYPE type, engine::Vector3 at) {
    engine::GameObject* go = engine::ObjectPool::Spawn(giftItem, at, 0.f);
    GiftItem* gift = go ? go->GetComponent<GiftItem>() : nullptr;
    // A null spawn and a missing component end here alike: the error is logged and the gift is
    // skipped, while GenGiftIE still credits the coin.
    if (!gift) {
        engine::Debug::LogError("[GameManager] the gift template \"{}\" has no GiftItem", giftItem.name());
        return;
    }
    // Set before InitItem runs, since a reused instance may still hold the kind of its last drop.
    gift->type = type;
    gift->InitItem();
}

void ShowFloatingText(const engine::Template& source, const std::string& content, FloatingText::TYPE type,
                      engine::Vector3 at) {
    engine::GameObject* go = engine::ObjectPool::Spawn(source, at, 0.f);
    FloatingText* text = go ? go->GetComponent<FloatingText>() : nullptr;
    if (!text) {
        engine::Debug::LogError("[GameManager] the floating text template \"{}\" has no FloatingText", source.name());
        return;
    }
    text->InitText(content, type);
}

}  // namespace

void BattleRewards::GenGift(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos) {
    gm_.StartCoroutine(GenGiftIE(coinNum, goldNum, genPos));
}

// The coin is credited when the gift shows, whatever became of the battle meanwhile; the battle
// screen (and a result waiting for its claim) shows every credit as it comes.
engine::Routine BattleRewards::GenGiftIE(std::int32_t coinNum, std::int32_t goldNum, engine::Vector3 genPos) {
    // The routine is suspended here, so its arguments are taken by value: it keeps its own copies
    // after GenGift has returned. With coinNum 5 and goldNum 20, 5 is credited after 0.4 s and 20
    // after about 0.9 s.
    co_await engine::WaitForSeconds(0.4f);
    ShowGift(gm_.giftItem, GiftItem::TYPE::COIN, genPos);
    ShowFloatingText(gm_.giftFLoatingTxt, "+" + std::to_string(coinNum), FloatingText::TYPE::COIN, genPos);
    gm_.wallet.Change(Currency::BattleCoin, coinNum, CurrencySource::Kill);
    gm_.coinDroppedForKills += coinNum;
    // Zero or less means no gold drop, and the routine ends with the coin.
    if (goldNum > 0) {
        co_await engine::WaitForSeconds(0.5f);
        const float a = engine::Random::Range(0.f, 0.1f);
        const float b = engine::Random::Range(0.f, 0.1f);
        const engine::Vector3 goldPos = genPos + engine::Vector3(a, b, 0.f);
        ShowGift(gm_.giftItem, GiftItem::TYPE::GOLD, goldPos);
        // The gold drop goes into the battle's coin too; its source and its own tally keep it
        // apart from the kill's coin.
        gm_.wallet.Change(Currency::BattleCoin, goldNum, CurrencySource::Gift);
        gm_.coinDroppedAsGifts += goldNum;
        ShowFloatingText(gm_.giftFLoatingTxt, "+" + std::to_string(goldNum), FloatingText::TYPE::GOLD, goldPos);
    }
}

void BattleRewards::SpawnFLoatingTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos) {
    ShowFloatingText(gm_.giftFLoatingTxt, mContent, mType, genPos);
}

void BattleRewards::SpawnEffectTxt(const std::string& mContent, FloatingText::TYPE mType, engine::Vector3 genPos) {
    ShowFloatingText(gm_.effectFLoatingTxt, mContent, mType, genPos);
}

// Coin for the wave reached, for every full hundred kills and for every boss; gems for every
// full fifty kills. The rates are the resource rows 0 to 3, rounded.
void BattleRewards::CalBonusReward() {
    const DataManager* data = gm_.dataManager.get();
    // Without data every rate is 0, and both wallet calls below still run, with a change of 0.
    if (!data) engine::Debug::LogError("[GameManager] no data manager: the battle bonus is 0");
    const auto rate = [data](CatalogueRow row) { return data ? engine::RoundToInt(data->Value(row)) : 0; };
    const std::int32_t perWave = rate(Rows::COIN_PER_WAVE);
    // Despite its name, this row is paid out as gems, and the next one as coin.
    const std::int32_t gemsPer50 = rate(Rows::COIN_PER_50_KILL);
    const std::int32_t coinPer100 = rate(Rows::GOLD_PER_100_KILL);
    const std::int32_t perBoss = rate(Rows::BOSS_GOLD);
    const std::int32_t wave = gm_.CurrentWave();
    const std::int32_t kills = gm_.currentKilledEnemy;
    const std::int32_t bosses = gm_.currentKilledBoss;

    using engine::SatAdd;
    using engine::SatMul;
    // Integer division drops unfinished hundreds and fifties. With wave 9, 120 kills and 1 boss,
    // the coin is 10 * perWave + 1 * coinPer100 + 1 * perBoss, and the gems are 2 * gemsPer50. The
    // saturating helpers hold an oversized result at the integer limit instead of letting it
    // overflow.
    const std::int32_t coin =
        SatAdd(SatAdd(SatMul(SatAdd(wave, 1), perWave), SatMul(kills / 100, coinPer100)), SatMul(bosses, perBoss));
    gm_.wallet.Change(Currency::BattleCoin, coin, CurrencySource::ResultBonus);
    gm_.wallet.Change(Currency::BattleGems, SatMul(kills / 50, gemsPer50), CurrencySource::ResultBonus);
}

// The battle's amounts are read here, not cleared; GameManager sets them to 0 in InitGame and
// BackToHome.
void BattleRewards::GetRWGameOver() {
    engine::PlayerPrefs::Transaction saving;  // the banked coin and the gems in one step
    gm_.wallet.MoreGoldBar(gm_.goldInGame, CurrencySource::ResultClaim);
    gm_.wallet.MoreGems(gm_.gemsInGame, CurrencySource::ResultClaim);
}

// Pays in place of GetRWGameOver, not on top of it: for 100 coin this banks 200, and both calls
// together would bank 300.
void BattleRewards::GetRWGameOverX2() {
    engine::PlayerPrefs::Transaction saving;
    gm_.wallet.MoreGoldBar(engine::SatMul(2, gm_.goldInGame), CurrencySource::VideoDouble);
    gm_.wallet.MoreGems(engine::SatMul(2, gm_.gemsInGame), CurrencySource::VideoDouble);
}

void BattleRewards::MoreX4Coin() {
    // Set takes the new total, not a difference: 100 coin become 400, where Change with the same
    // amount would give 500.
    gm_.wallet.Set(Currency::BattleCoin, engine::SatMul(4, gm_.goldInGame), CurrencySource::CoinOffer);
}

}  // namespace game
