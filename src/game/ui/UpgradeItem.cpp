#include "game/ui/UpgradeItem.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/math/Numbers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/FormatPattern.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/core/PinToWidget.h"
#include "game/progression/DataManager.h"
#include "game/records/CatalogueRows.h"
#include "game/settings/AudioManager.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 16> kPercentKeys = {
    "DOUBLE_SHOT_CHANCE", "DOUBLE_SHOT_PER",   "CRIT_CHANCE",          "CRIT_PER",
    "MULTI_SHOT_CHANCE",  "BOUNCE_CHANCE",     "BOUNCE_PER",           "RANGER_BONUS",
    "SLOW_CHANCE",        "SLOW_PER",          "DAMAGE_RESISTANCE",    "DODGE",
    "DAMAGE_RETURN_CHANCE", "DAMAGE_RETURN_PER", "LIFE_LEAK",           "DISCOUNT",
};

// The platform's general numeric form of a double: up to 15 significant digits, no trailing
// zeros, an exponent only for very large or very small magnitudes.
std::string GeneralText(double value) {
    // Formatting -0.0 directly would print "-0".
    if (value == 0.0) return "0";  // also for -0.0
    return fmt::format("{:.15g}", value);
}

// How a row's value reads for a player, where the value is not what the player meets: counts of
// whole things as they are used (rounded, halves to even), the allies' damage in hit points, the
// allies' rest (1 / value) and the stun in seconds, rates per second.
enum class Reads { AsItIs, Whole, HitPointsPerHit, RestInSeconds, Seconds, PerSecond, ShieldPerSecond };
struct ValueForm {
    std::string_view nameID;
    Reads reads;
};
constexpr ValueForm kValueForms[] = {
    {"MULTI_SHOT_TARGET", Reads::Whole},  {"BOUNCE_TARGET", Reads::Whole},
    {"SATELLITE_COUNT", Reads::Whole},    {"HP", Reads::Whole},
    {"COIN_PER_WAVE", Reads::Whole},      {"COIN_PER_50_KILL", Reads::Whole},
    {"GOLD_PER_100_KILL", Reads::Whole},  {"BOSS_GOLD", Reads::Whole},
    {"SATELLITE_DAMAGE", Reads::HitPointsPerHit},
    {"SATELLITE_STUN_TIME", Reads::RestInSeconds},
    {"STUN_TIME", Reads::Seconds},
    {"ATK_SPEED", Reads::PerSecond},      {"REGEN", Reads::PerSecond},
    {"SHIELD_CD", Reads::ShieldPerSecond},
};

Reads ReadsOf(std::string_view nameID) {
    for (const ValueForm& form : kValueForms)
        if (form.nameID == nameID) return form.reads;
    return Reads::AsItIs;
}

// A time as a player reads it: hundredths of a second at most.
std::string Hundredths(double seconds) { return GeneralText(std::round(seconds * 100.0) / 100.0); }

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->Play();
}

// What both purchases do before paying: a light tap on the hand, the upgrade sound, the click
// effect where the finger is.
void PurchaseFeedback(GameManager& gm) {
    if (AudioManager* audio = AudioManager::instance) {
        // The player's vibration setting governs only the tap; the sound and the click effect do
        // not depend on it here.
        if (audio->isVibration) engine::Haptics::Play(engine::HapticType::LightImpact);
        Play(audio->upgradeSfx);
    }
    gm.PlayClickFx();
}

// The upgrade burst plays over the row that was bought.
void PlayUpgradeBurst(GameManager& gm, engine::GameObject* row) {
    if (!gm.upgradeTurretFx) return;
    PinToWidget::Place(gm.upgradeTurretFx->transform(), engine::ui::RectTransform::Of(row));
    gm.upgradeTurretFx->Play();
}

}  // namespace

bool UpgradeItem::IsPercentKey(std::string_view nameID) {
    for (std::string_view key : kPercentKeys)
        if (key == nameID) return true;
    return false;
}

std::string UpgradeItem::ValueText(std::string_view nameID, double value) {
    if (IsPercentKey(nameID)) return GeneralText(value * 100.0) + "%";
    using engine::FormatPattern;
    using engine::LocalizationManager;
    switch (ReadsOf(nameID)) {
        case Reads::AsItIs: break;
        case Reads::Whole: return std::to_string(engine::RoundToInt(value));
        case Reads::HitPointsPerHit: return GeneralText(value * 0.01);
        case Reads::RestInSeconds:
            if (!(value > 0.0)) break;
            return FormatPattern(LocalizationManager::GetText("VALUE_SECONDS"), Hundredths(1.0 / value));
        case Reads::Seconds: return FormatPattern(LocalizationManager::GetText("VALUE_SECONDS"), Hundredths(value));
        case Reads::PerSecond: return FormatPattern(LocalizationManager::GetText("VALUE_PER_SECOND"), GeneralText(value));
        case Reads::ShieldPerSecond:
            return FormatPattern(LocalizationManager::GetText("VALUE_PER_SECOND"), GeneralText(value * 0.1));
    }
    return GeneralText(value);
}

void UpgradeItem::InitView(const UpgradeItemModel& mData) {
    hasData_ = true;
    // The category and index are kept instead of a pointer, which a rebuilt list would leave
    // dangling.
    dataType_ = mData.type;
    dataIndex_ = mData.itemID;
    if (itemName) itemName->text = engine::LocalizationManager::GetText(mData.nameID);
    if (currentValueTxt) currentValueTxt->text = ValueText(mData.nameID, mData.currentValue);
    if (nextValueTxt) nextValueTxt->text = ValueText(mData.nameID, mData.nextValue);
    if (priceUpdateTxt)
        priceUpdateTxt->text = std::to_string(type == TYPE::FACTORY ? mData.upgradeGold : mData.upgradeCoin);
}

const UpgradeItemModel* UpgradeItem::currentData() const {
    const GameManager* gm = GameManager::instance;
    if (!hasData_ || !gm || !gm->dataManager || dataIndex_ < 0) return nullptr;
    const auto& list = gm->dataManager->GetList(dataType_);
    // The pointer is meant for immediate use; it lasts only as long as the list is not rebuilt.
    return static_cast<std::size_t>(dataIndex_) < list.size() ? &list[static_cast<std::size_t>(dataIndex_)] : nullptr;
}

// Runs every frame, so it touches the colours only when affordability changes. The -1 at the start
// differs from both results and forces the first pass through.
void UpgradeItem::CheckEnable() {
    const UpgradeItemModel* data = currentData();
    const GameManager* gm = GameManager::instance;
    if (!upgradeBtn || !data || !gm) return;
    const std::int32_t money = type == TYPE::FACTORY ? gm->currentGold : gm->goldInGame;
    const std::int32_t price = type == TYPE::FACTORY ? data->upgradeGold : data->upgradeCoin;
    // Having exactly the price is enough: 100 pays for 100, 99 does not. Pay applies the same
    // limit.
    const int affordable = money >= price ? 1 : 0;
    // Pressable either way: a press without the money shows the shortage notice.
    upgradeBtn->interactable = true;
    if (affordable == lastAffordable) return;
    lastAffordable = affordable;
    // The button's own colours are saved once, before the first greying; saved later, the grey
    // could be taken for the normal look and never go away.
    if (!hasColorBlock) {
        normalColorBlock = upgradeBtn->colors;
        hasColorBlock = true;
    }
    if (affordable) {
        upgradeBtn->colors = normalColorBlock;
        return;
    }
    engine::ui::ColorBlock grey = normalColorBlock;
    // The button stays interactable and so never enters its disabled state; the disabled colour is
    // copied into the other states to give that look.
    grey.normalColor = grey.highlightedColor = grey.pressedColor = grey.selectedColor = normalColorBlock.disabledColor;
    upgradeBtn->colors = grey;
}

void UpgradeItem::ProcessUpgradeItem() {
    if (type == TYPE::FACTORY)
        UpgradeByGold();
    else
        UpgradeByCoin();
}

UpgradeItemModel* UpgradeItem::Pay(Currency money, std::int32_t UpgradeItemModel::*price, CurrencySource source) {
    GameManager* gm = GameManager::instance;
    const UpgradeItemModel* data = currentData();
    if (!gm || !data || !gm->dataManager) return nullptr;
    auto& list = gm->dataManager->GetList(data->type);
    if (itemID < 0 || static_cast<std::size_t>(itemID) >= list.size()) return nullptr;
    if (gm->wallet.Balance(money) < data->*price) {
        ShowLackGoldAlert();
        return nullptr;
    }
    PurchaseFeedback(*gm);
    gm->wallet.Change(money, -std::int64_t{data->*price}, source);
    PlayUpgradeBurst(*gm, gameObject());
    return &list[static_cast<std::size_t>(itemID)];
}

void UpgradeItem::UpgradeByCoin() {
    UpgradeItemModel* model = Pay(Currency::BattleCoin, &UpgradeItemModel::upgradeCoin, CurrencySource::BoardPurchase);
    if (!model) return;
    GameManager& gm = *GameManager::instance;
    model->UpInGameLevel();
    InitView(*model);
    TurretController* turret = gm.turretController.get();
    switch (model->type) {
        case UpgradeItemModel::TYPE::ATK:
            if (turret) turret->UpdateAttack();
            break;
        case UpgradeItemModel::TYPE::HP:
            if (turret) {
                turret->UpdateHP();
                turret->UpdateShieldHP();
            }
            break;
        case UpgradeItemModel::TYPE::COIN:
            break;
        case UpgradeItemModel::TYPE::SATELLITE:
            // The count comes from the first allies row, whichever row was bought.
            if (gm.fireBallManager)
                gm.fireBallManager->ShowFireBall(engine::RoundToInt(gm.dataManager->Value(Rows::SATELLITE_COUNT)));
            break;
    }
    if (GameView* hud = UiView(&UIManager::gameView); hud && hud->mainBoard) hud->mainBoard->UpdateTextInBar();
}

void UpgradeItem::UpgradeByGold() {
    engine::PlayerPrefs::Transaction saving;  // one action, saved in one step
    UpgradeItemModel* model = Pay(Currency::Gold, &UpgradeItemModel::upgradeGold, CurrencySource::FactoryPurchase);
    if (!model) return;
    GameManager& gm = *GameManager::instance;
    model->UpBaseLevel();
    InitView(*model);
    // Only the attack takes effect at once; the rest when the next battle reloads the turret.
    if (model->type == UpgradeItemModel::TYPE::ATK && gm.turretController) gm.turretController->UpdateAttack();
    if (FactoryView* factory = UiView(&UIManager::factoryView)) factory->UpdateTextInBar();
    gm.SaveCurrency();
}

void UpgradeItem::ShowLackGoldAlert() {
    NotifyView* notice = UiView(&UIManager::notiView);
    if (!notice) {
        engine::Debug::LogWarning("[UpgradeItem] notiView 未绑定，无法提示金币不足");
        return;
    }
    // The notice names what is short: the battle's coin on the board, gold in the factory.
    SetLabelKey(notice->contentTxt, type == TYPE::FACTORY ? "ALERT_LACK_GOLD" : "ALERT_LACK_COIN");
    notice->ShowView();
}

}  // namespace game
