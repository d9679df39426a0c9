#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/BaseView.h"

namespace game {

class MainBoard;

// The battle screen: hit points, wave, currency counters, game speed and revives left.
class GameView : public BaseView {
public:
    engine::Ref<MainBoard> mainBoard;            // set when the scene is built
    float timer = 0.f;                           // seconds left until the next revive is refilled
    engine::Ref<engine::GameObject> settingBtn;  // shown only during a battle

    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}

    // The labels follow the game manager's values; the widgets come with the battle screen.
    void RefreshCurrencyText() {}
    void RefreshSpeedText() {}
    // The turret's hit-point bar and label; the widgets come with the battle screen.
    void UpdateTurretHPSlider(float /*currentHP*/, float /*maxHP*/) {}
    // The wave label (1-based) and the wave's progress bar; the widgets come with the battle screen.
    void RefreshWaveText(int /*mWave*/) {}
    void RefreshWaveProgress(float /*progress*/) {}
    void GetX4GoldCB() {}
};

}  // namespace game
