#include "game/core/Wallet.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameManager.h"
#include "game/core/GetCoinVfx.h"
#include "game/core/SaveKey.h"
#include "game/progression/Common.h"
#include "game/records/ConfigManager.h"
#include "game/records/TurretLockConfig.h"
#include "game/settings/AudioManager.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// The key a currency is saved under; none for the battle's own.
std::optional<std::string_view> KeyOf(Currency currency) {
    switch (currency) {
        case Currency::Gold: return SaveKey::Gold;
        case Currency::GoldBar: return SaveKey::GoldBar;
        case Currency::Gem: return SaveKey::Gem;
        case Currency::Crystal: return SaveKey::Crystal;
        case Currency::BattleCoin:
        case Currency::BattleGems: break;
    }
    return std::nullopt;
}

}  // namespace

std::int32_t& Wallet::Field(Currency currency) {
    switch (currency) {
        case Currency::Gold: return gm_.currentGold;
        case Currency::GoldBar: return gm_.currentGoldBar;
        case Currency::BattleCoin: return gm_.goldInGame;
        case Currency::Gem: return gm_.currentGem;
        case Currency::BattleGems: return gm_.gemsInGame;
        case Currency::Crystal: break;
    }
    return gm_.currentCrystal;
}

std::int32_t Wallet::Balance(Currency currency) const { return const_cast<Wallet*>(this)->Field(currency); }

std::int32_t& Wallet::UnlockField(UpgradeCategory category) {
    switch (category) {
        case UpgradeCategory::HP: return gm_.turretUnlockHpLevel;
        case UpgradeCategory::COIN: return gm_.turretUnlockResourceLevel;
        case UpgradeCategory::SATELLITE: return gm_.turretUnlockAlliesLevel;
        case UpgradeCategory::ATK: break;
    }
    return gm_.turretUnlockAtkLevel;
}

std::int32_t Wallet::UnlockLevel(UpgradeCategory category) const {
    return const_cast<Wallet*>(this)->UnlockField(category);
}

void Wallet::Change(Currency currency, std::int64_t change, CurrencySource source) {
    std::int32_t& field = Field(currency);
    Set(currency, engine::SatClamp(static_cast<std::int64_t>(field) + change), source);
}

void Wallet::Set(Currency currency, std::int32_t value, CurrencySource source) {
    std::int32_t& field = Field(currency);
    const std::int64_t change = static_cast<std::int64_t>(value) - field;
    field = value;
    if (const auto key = KeyOf(currency); key && ProgressLoaded(*key)) PlayerPrefs::SetInt(*key, field);
    gm_.signals.currencyChanged.Raise(CurrencyChange{currency, field, change, source});
}

void Wallet::SetRevives(std::int32_t revives) {
    gm_.remainRetrive = std::clamp(revives, 0, kMaxRevives);
    PlayerPrefs::SetInt(SaveKey::RemainRetrive, gm_.remainRetrive);
}

void Wallet::SetUnlockLevel(UpgradeCategory category, std::int32_t level) {
    UnlockField(category) = level;
    PlayerPrefs::SetInt(SaveKey::UnlockLevel(category), level);
}

void Wallet::GetFirstData() {
    if (PlayerPrefs::GetInt(SaveKey::FirstData) != 0) return;
    PlayerPrefs::SetInt(SaveKey::RemainRetrive, kMaxRevives);
    PlayerPrefs::SetInt(SaveKey::Gold, kFirstRunGold);
    PlayerPrefs::SetInt(SaveKey::FirstData, 1);
    PlayerPrefs::Save();
}

// Saved values come back within their ranges (a damaged or edited store says so in the log):
// amounts and levels not below 0, revives 0 to 5, unlock levels within their lists.
void Wallet::LoadData() {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const auto amount = [](std::string_view key) { return PlayerPrefs::GetIntInRange(key, 0, kMax); };
    gm_.currentGold = amount(SaveKey::Gold);
    gm_.currentGoldBar = amount(SaveKey::GoldBar);
    gm_.currentGem = amount(SaveKey::Gem);
    gm_.currentCrystal = amount(SaveKey::Crystal);
    LandGoldLeftOnItsWay();

    const TurretLockConfig* locks = gm_.configManager ? gm_.configManager->turretLockConfig.get() : nullptr;
    for (UpgradeCategory category : kUpgradeCategories) {
        const std::int32_t highest = locks ? static_cast<std::int32_t>(locks->ListOf(category).size()) - 1 : kMax;
        UnlockField(category) = PlayerPrefs::GetIntInRange(SaveKey::UnlockLevel(category), 0, highest);
    }

    gm_.remainRetrive = PlayerPrefs::GetIntInRange(SaveKey::RemainRetrive, 0, kMaxRevives);
    // The revive refill countdown is not saved: it starts full at every launch.
    gm_.signals.reviveCountdown.Raise(Common::COUNT_DOWN_TIMER);

    // Past the last world once it has been won, or a save from another list of worlds: the
    // battles play a configured world.
    gm_.currentWorld = gm_.WorldInRange(amount(SaveKey::World));
    gm_.bestWave = amount(SaveKey::BestWave);

    gm_.signals.progressLoaded.Raise();
    progressLoaded_ = true;
}

bool Wallet::ProgressLoaded(std::string_view what) const {
    if (progressLoaded_) return true;
    // A quit, pause or focus loss before the first frame (a launch that ended early, a scene
    // that was just loaded): the fields still hold their zeros, and the store holds the truth.
    engine::Debug::LogWarning("[GameManager] {}: nothing saved, the saved progress has not been loaded in this run", what);
    return false;
}

void Wallet::SaveAllData() {
    if (!ProgressLoaded("SaveAllData")) return;
    PlayerPrefs::Transaction saving;
    SaveCurrency();
    PlayerPrefs::SetInt(SaveKey::RemainRetrive, gm_.remainRetrive);
    PlayerPrefs::SetInt(SaveKey::World, gm_.currentWorld);
    gm_.signals.savePoint.Raise();
}

void Wallet::SaveCurrency() {
    if (!ProgressLoaded("SaveCurrency")) return;
    PlayerPrefs::SetInt(SaveKey::Gold, gm_.currentGold);
    PlayerPrefs::SetInt(SaveKey::GoldBar, gm_.currentGoldBar);
    PlayerPrefs::SetInt(SaveKey::Gem, gm_.currentGem);
}

// The coins fly at once; the gold itself arrives one second of game time later.
void Wallet::MoreGold(std::int32_t moreGold, CurrencySource source) {
    if (AudioManager::instance && AudioManager::instance->flyingCoinSfx) AudioManager::instance->flyingCoinSfx->Play();
    if (gm_.getCoinVfx) gm_.getCoinVfx->SpawnCoinVfx();
    const std::uint64_t id = nextGoldId_++;
    goldInFlight_.push_back({id, moreGold, source});
    // Saved with the claim that pays it (the caller's transaction), so it survives the second.
    SaveGoldOnItsWay();
    gm_.signals.currencyOnItsWay.Raise(
        CurrencyChange{Currency::Gold, engine::SatAdd(gm_.currentGold, moreGold), moreGold, source});
    // An animation of nothing: it only measures the second.
    engine::Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 1.f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(&gm_)
        .OnComplete([this, id] { CompleteGoldInFlight(id); });
}

void Wallet::CompleteGoldInFlight(std::uint64_t id) {
    auto it = std::find_if(goldInFlight_.begin(), goldInFlight_.end(),
                           [id](const GoldInFlight& g) { return g.id == id; });
    if (it == goldInFlight_.end()) return;  // already credited when the application went away
    const GoldInFlight gold = *it;
    goldInFlight_.erase(it);
    // The gold and what is still on its way change together: a crash pays it once.
    PlayerPrefs::Transaction saving;
    Change(Currency::Gold, gold.amount, gold.source);
    SaveGoldOnItsWay();
}

void Wallet::CreditGoldInFlight() {
    if (goldInFlight_.empty()) return;
    auto pending = std::move(goldInFlight_);
    goldInFlight_.clear();
    PlayerPrefs::Transaction saving;
    for (const GoldInFlight& g : pending) Change(Currency::Gold, g.amount, g.source);
    SaveGoldOnItsWay();
}

void Wallet::SaveGoldOnItsWay() {
    if (!progressLoaded_) return;  // nothing is saved before the saved progress is loaded
    std::int32_t total = 0;
    for (const GoldInFlight& g : goldInFlight_) total = engine::SatAdd(total, g.amount);
    if (goldInFlight_.empty())
        PlayerPrefs::DeleteKey(SaveKey::GoldOnItsWay);
    else
        PlayerPrefs::SetInt(SaveKey::GoldOnItsWay, total);
}

void Wallet::LandGoldLeftOnItsWay() {
    if (!PlayerPrefs::HasKey(SaveKey::GoldOnItsWay)) return;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t gold = PlayerPrefs::GetIntInRange(SaveKey::GoldOnItsWay, 0, kMax);
    engine::Debug::Log("[GameManager] {} gold claimed in the last run had not landed when it ended: paid now", gold);
    PlayerPrefs::Transaction saving;
    gm_.currentGold = engine::SatAdd(gm_.currentGold, gold);
    PlayerPrefs::SetInt(SaveKey::Gold, gm_.currentGold);
    PlayerPrefs::DeleteKey(SaveKey::GoldOnItsWay);
}

void Wallet::MoreGems(std::int32_t moreGems, CurrencySource source) {
    Change(Currency::Gem, moreGems, source);
    if (gm_.gemsFx) gm_.gemsFx->Play();
}

void Wallet::SubGold(std::int32_t subGold, CurrencySource source) { Change(Currency::Gold, -std::int64_t{subGold}, source); }

void Wallet::MoreGoldBar(std::int32_t moreGoldBar, CurrencySource source) {
    Change(Currency::GoldBar, moreGoldBar, source);
}

void Wallet::SubGoldBar(std::int32_t subGoldBar, CurrencySource source) {
    Change(Currency::GoldBar, -std::int64_t{subGoldBar}, source);
}

void Wallet::SubGem(std::int32_t subGem, CurrencySource source) { Change(Currency::Gem, -std::int64_t{subGem}, source); }

}  // namespace game
