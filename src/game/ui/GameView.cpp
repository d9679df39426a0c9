/*
 * Keeps the battle screen's labels and bars in step with the game manager's numbers and runs two
 * clocks from Update. The refill clock counts down in every game state and gives a revive back
 * through MoreRetrive when it runs out, while the offer clock advances only in PLAYING. An offer
 * ends in EndOffer, reached from its countdown coroutine or from a paid reward. GetX4Gold notes
 * the offer and battle serials and GetX4GoldCB compares them later, so InitView has to run at each
 * battle start to move the battle serial on.
 */
#include "game/ui/GameView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/text/FormatPattern.h"
#include "engine/text/LocalizationManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/platform/ads/AdsControl.h"
#include "game/progression/Common.h"
#include "game/settings/AudioManager.h"
#include "game/ui/MainBoard.h"
#include "game/ui/SettingView.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/widgets/CountUp.h"
#include "game/text/LangLabel.h"

namespace game {

namespace {

using engine::LocalizationManager;

// Writes only what changed: most of these labels are refreshed every frame.
void SetText(const engine::Ref<engine::ui::Text>& widget, const std::string& text) {
    if (widget && widget->text != text) widget->text = text;
}

// A share for a bar: 0 when the divisor is 0 or either number is not finite, else within 0..1.
float Ratio(float part, float whole) {
    if (!std::isfinite(part) || !std::isfinite(whole) || whole == 0.f) return 0.f;
    const float r = part / whole;
    // Two finite numbers can still overflow when divided, as 1e38 by 1e-10 does; that reads as an
    // empty bar.
    return std::isfinite(r) ? std::clamp(r, 0.f, 1.f) : 0.f;
}

void SetBar(const engine::Ref<engine::ui::Slider>& bar, float value) {
    if (bar && bar->value() != value) bar->SetValueWithoutNotify(value);
}

}  // namespace

// Without a game manager the stock reads 0, which InitView takes as room for a refill.
std::int32_t GameView::ReviveStock() const {
    const GameManager* gm = GameManager::instance;
    return gm ? std::clamp(gm->remainRetrive, 0, Wallet::kMaxRevives) : 0;
}

void GameView::Update() {
    const float dt = engine::Time::deltaTime();
    if (activeTimer) {
        if (timer > 0.f) {
            timer -= dt;
            SetText(retriveTimerTxt, Common::ConvertTimer(std::max(timer, 0.f)));
        } else {
            MoreRetrive();
        }
    }

    GameManager* gm = GameManager::instance;
    if (!gm || gm->currentState != GAME_STATE::PLAYING) return;
    timerGoldRW += dt;
    // The clock keeps counting while an offer is up, but the activeSelf check holds back a second
    // one until EndOffer sets it to 0.
    if (timerGoldRW >= rwCoinTimerRandom && coinX4Random && !coinX4Random->activeSelf()) {
        timerGoldRW = 0.f;
        coinX4Random->SetActive(true);
        // The first offer gets serial 1, which leaves 0 free to mean that no request is pending.
        ++offerSerial_;
        if (!waitToDisable) {
            waitToDisable = true;
            offerCountdown_ = StartCoroutine(OfferCountdown());
        }
    }
}

void GameView::InitView() {
    if (mainBoard) {
        mainBoard->UpdateTextInBar();
        mainBoard->ClickAtkTab();
    }
    RefreshSpeedText();
    RefreshCurrencyText();
    timerGoldRW = 0.f;
    waitToDisable = false;
    // A fresh draw for each battle, dropping the growth EndOffer added during the last one.
    rwCoinTimerRandom = engine::Random::Range(kFirstOfferMin, kFirstOfferMax);
    if (ReviveStock() < Wallet::kMaxRevives)
        ActiveTimer();
    else
        DisableTimer();
    RefreshRetriveText();
    // A reward asked for in an earlier battle pays nothing in this one.
    ++battleSerial_;
}

void GameView::SetLangText() {
    SetText(gameSpeedText, LocalizationManager::GetText("LAB_GAME_SPEED"));
    SetText(waveTxt, LocalizationManager::GetText("LB_WAVE") + " ");
    RefreshRetriveText();
    RefreshLangLabels(transform());
}

void GameView::SetLangUpgradeText() {
    if (mainBoard) mainBoard->SetLangUpgradeText();
}

void GameView::RefreshSpeedText() {
    SetText(gameSpeedText, LocalizationManager::GetText("LAB_GAME_SPEED"));
    const float s = engine::Time::timeScale();
    // 1 and 1.5 are exact as floats, so plain equality works; any other scale reads X2.
    SetText(gameSpeedValueText, s == 1.f ? "X1" : s == 1.5f ? "X1.5" : "X2");
}

void GameView::RefreshCurrencyText() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    // Each counter counts to its amount, the change floating beside it.
    if (goldBarTxt) widgets::ShowAmount(goldBarTxt, engine::SatAdd(gm->currentGoldBar, gm->goldInGame));
    widgets::ShowAmount(goldTxt, gm->currentGold);
    widgets::ShowAmount(gemTxt, engine::SatAdd(gm->gemsInGame, gm->currentGem));
    widgets::ShowAmount(crystalTxt, gm->currentCrystal);
    if (mainBoard) widgets::ShowAmount(mainBoard->battleCoinTxt, gm->goldInGame);
}

void GameView::UpdateTurretHPSlider(float currentHP, float maxHP) {
    // The text is rounded but not clamped, unlike the bar: 120 of 100 reads "120/100" over a full
    // bar, and 0.4 of 100 reads "0/100" over a sliver of 0.004.
    SetText(turretHpText, std::to_string(engine::RoundToInt(currentHP)) + "/" + std::to_string(engine::RoundToInt(maxHP)));
    SetBar(turretHPSlider, Ratio(currentHP, maxHP));
}

void GameView::RefreshWaveText(int mWave) {
    SetText(waveTxt, LocalizationManager::GetText("LB_WAVE") + " ");
    SetText(waveValueTxt, std::to_string(mWave));
}

void GameView::RefreshWaveProgress(float progress) { SetBar(waveProgress, Ratio(progress, 1.f)); }

void GameView::ChangeGameSpeed() {
    PlaySfx(&AudioManager::btnClickSfx);
    if (GameManager* gm = GameManager::instance) gm->ChangeGameSpeed();
    RefreshSpeedText();
}

void GameView::ShowSetting() {
    PlaySfx(&AudioManager::btnClickSfx);
    if (SettingView* settings = UiView(&UIManager::settingView)) settings->ShowView();
}

// A saved stock above 5 reads as full and one below 0 as empty, so the refill neither climbs
// past 5 nor runs for ever.
void GameView::GetRetrive() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    std::int32_t stock = ReviveStock();
    // Only a full stock starts a new countdown. Going from 5 to 4 sets the full 900 s; going from
    // 3 to 2 leaves the running countdown alone, so spending never costs refill time already
    // waited.
    if (stock >= Wallet::kMaxRevives) timer = Common::COUNT_DOWN_TIMER;
    if (stock > 0) --stock;
    gm->wallet.SetRevives(stock);
    ActiveTimer();
    RefreshRetriveText();
}

void GameView::MoreRetrive() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    gm->wallet.SetRevives(ReviveStock() + 1);
    if (gm->remainRetrive >= Wallet::kMaxRevives)
        DisableTimer();
    else
        timer = Common::COUNT_DOWN_TIMER;
    RefreshRetriveText();
}

void GameView::ActiveTimer() {
    activeTimer = true;
    if (retriveTimerTxt) retriveTimerTxt->gameObject()->SetActive(true);
}

void GameView::DisableTimer() {
    activeTimer = false;
    if (retriveTimerTxt) retriveTimerTxt->gameObject()->SetActive(false);
}

void GameView::RefreshRetriveText() {
    SetText(remainRetriveTxt,
            engine::FormatPattern(LocalizationManager::GetText("REVIVAL_STATUS_MAX"), ReviveStock(), Wallet::kMaxRevives));
}

void GameView::GetX4Gold() {
    if (!coinX4Random || !coinX4Random->activeSelf()) return;
    // Both serials are noted before the video is asked for, so even a reward that came back at
    // once would find them.
    requestedOffer_ = offerSerial_;
    requestedBattle_ = battleSerial_;
    AskRewardedVideo(AdsControl::REWARD_TYPE::X4_COIN);
}

void GameView::GetX4GoldCB() {
    GameManager* gm = GameManager::instance;
    // If offer 3 was tapped and offer 4 is now showing, 3 differs from 4 and nothing is paid; a
    // new battle fails the second serial in the same way.
    const bool sameOffer = requestedOffer_ != 0 && requestedOffer_ == offerSerial_ && requestedBattle_ == battleSerial_;
    const bool offerUp = coinX4Random && coinX4Random->activeSelf();
    if (!sameOffer || !offerUp || !gm || gm->currentState != GAME_STATE::PLAYING) {
        engine::Debug::Log("[GameView] the four-times reward came after its offer or its battle had ended; nothing paid");
        return;
    }
    // Cleared before paying, so a repeated callback for the same request is turned away.
    requestedOffer_ = 0;
    PlaySfx(&AudioManager::goldRWSfx);
    // The countdown must stop before EndOffer. Left waiting, it would wake, see waitToDisable
    // false, leave its loop and call EndOffer again, lengthening the next wait twice.
    StopCoroutine(offerCountdown_);
    offerCountdown_ = {};
    EndOffer();
    gm->MoreX4Coin();
}

engine::Routine GameView::OfferCountdown() {
    for (int i = kOfferTicks; waitToDisable;) {
        PlaySfx(&AudioManager::tickSfx);
        SetText(rwCoinDisableTimerTxt, engine::FormatPattern(LocalizationManager::GetText("VALUE_SECONDS"), i));
        // As many scaled seconds as the speed: one real second at any speed.
        co_await engine::WaitForSeconds(engine::Time::timeScale());
        // Leaves before 0 is written: the label shows 10 down to 1, each for one wait.
        if (--i <= 0) break;
    }
    offerCountdown_ = {};
    EndOffer();
}

void GameView::EndOffer() {
    waitToDisable = false;
    timerGoldRW = 0.f;
    // The growth adds up over a battle: a first wait of 100 s with draws of 60 and 120 gives 160
    // s, then 280 s, each counted from the end of the offer before.
    rwCoinTimerRandom += engine::Random::Range(kNextOfferMin, kNextOfferMax);
    if (coinX4Random) coinX4Random->SetActive(false);
}

}  // namespace game
