#pragma once
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class MainBoard;

// The battle screen: the turret's hit points, the wave and its progress, the currency counters,
// the game speed, the revives left, and the upgrade board below; the scene builder connects it to
// the game manager's signals, which bring it what changed. It runs two timers of its own,
// on every frame whether it is shown or not: the revive refill (one revive back every 900 s of
// scaled time, up to 5) and the four-times-coin offer (shown at random moments of a battle for
// ten real seconds; a rewarded video while it is up multiplies the battle coin by four).
class GameView : public BaseView {
public:
    static constexpr int kOfferTicks = 10;
    // Battle seconds before the first offer, and the growth of the wait after each offer.
    static constexpr float kFirstOfferMin = 90.f, kFirstOfferMax = 350.f;
    static constexpr float kNextOfferMin = 50.f, kNextOfferMax = 200.f;

    engine::Ref<MainBoard> mainBoard;
    engine::Ref<engine::ui::Slider> turretHPSlider;
    engine::Ref<engine::ui::Text> turretHpText;
    engine::Ref<engine::ui::Text> gameSpeedText;
    engine::Ref<engine::ui::Text> coinTxt;  // written by nothing
    engine::Ref<engine::ui::Text> goldTxt;
    engine::Ref<engine::ui::Text> goldBarTxt;  // may be absent
    engine::Ref<engine::ui::Text> gemTxt;
    engine::Ref<engine::ui::Text> crystalTxt;
    engine::Ref<engine::ui::Slider> waveProgress;
    engine::Ref<engine::ui::Text> waveTxt;
    engine::Ref<engine::ui::Text> waveValueTxt;
    engine::Ref<engine::ui::Text> gameSpeedValueText;
    engine::Ref<engine::ui::Text> remainRetriveTxt;
    engine::Ref<engine::ui::Text> retriveTimerTxt;  // its object shows only while the refill runs
    engine::Ref<engine::ui::Text> rwCoinDisableTimerTxt;
    float timer = 0.f;        // seconds left until the next revive is refilled
    float timerGoldRW = 0.f;  // battle seconds since the last offer ended
    engine::Ref<engine::GameObject> coinX4Random;  // the offer; its button calls GetX4Gold
    engine::Ref<engine::GameObject> settingBtn;    // shown only during a battle

    void Start() override {}
    void Update() override;
    // Battle start: the board, the labels, the offer's clock and the refill timer.
    void InitView() override;
    void SetLangText() override;
    void SetLangUpgradeText();
    void RefreshSpeedText();
    void RefreshCurrencyText();
    void UpdateTurretHPSlider(float currentHP, float maxHP);
    void RefreshWaveText(int mWave);
    void RefreshWaveProgress(float progress);
    void ChangeGameSpeed();
    void ShowSetting();
    // Spends one revive.
    void GetRetrive();
    // Gives one revive back.
    void MoreRetrive();
    void ActiveTimer();
    void DisableTimer();
    void RefreshRetriveText();
    // Asks the reward policy for the offer's video; nothing happens until the reward arrives.
    void GetX4Gold();
    // The video's reward: pays four times the battle coin and closes the offer, but only for the
    // offer the player tapped, still shown, in the battle that showed it.
    void GetX4GoldCB();

    // The revives left as the view counts them: the saved stock read within 0 and 5.
    std::int32_t ReviveStock() const;
    bool waitToDisableState() const { return waitToDisable; }
    bool activeTimerState() const { return activeTimer; }
    float rwCoinTimerRandomValue() const { return rwCoinTimerRandom; }

private:
    engine::Routine OfferCountdown();
    void EndOffer();

    bool waitToDisable = false;  // while the offer's countdown runs
    bool activeTimer = false;    // while the refill timer runs
    float rwCoinTimerRandom = 0.f;
    engine::Coroutine offerCountdown_;
    // Which offer and which battle a reward request was made from (0: none pending).
    std::uint64_t offerSerial_ = 0;
    std::uint64_t battleSerial_ = 0;
    std::uint64_t requestedOffer_ = 0;
    std::uint64_t requestedBattle_ = 0;
};

// The battle screen's widgets on its full-screen panel: the top bar, the wave banner, the offer,
// and the upgrade board at the bottom.
void BuildGameView(GameView& view, engine::Transform& panel);

}  // namespace game
