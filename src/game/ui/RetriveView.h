#pragma once
#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseView.h"
#include "game/ui/Offer.h"

namespace engine {
class Transform;
}

namespace game {

// The revive offer, shown when the turret falls while revives remain: revive by watching a
// rewarded video, revive for 5 gems, or give up and see the result. One fall is one offer: the
// first choice settles it, and a video that ends after the player has moved on revives nothing.
class RetriveView : public BaseView {
public:
    static constexpr std::int32_t kReviveGems = 5;
    static constexpr float kExitFade = 0.5f;  // seconds of scaled time, longer than the base fade

    engine::Ref<engine::ui::Button> gemBtn;
    engine::Ref<engine::ui::Button> rewardBtn;
    engine::Ref<engine::ui::Text> deadTxt;
    engine::Ref<engine::ui::Text> notifyTxt;
    engine::Ref<engine::ui::Text> continueTxt;
    engine::Ref<engine::ui::Text> continueBtnTxt;
    engine::Ref<engine::ui::Text> remainTxt;  // the revives left, with this one

    void Start() override {}
    void Update() override {}
    // The offer of one fall: its texts, and a new offer.
    void InitView() override;
    void SetLangText() override {}

    void RetriveByRewardVideo();
    void RetriveByRewardVideoCB();
    void RetriveByGems();
    // Gives up: the view fades out over 0.5 s, then the result is shown.
    void Exit();

    // Whether the offer of a fall waits for the player's choice.
    bool IsWaiting() const { return offer_.IsOpen(); }

private:
    // Hide, spend one revive, revive the turret; for gems, pay them.
    void Revive(bool paidWithGems);

    Offer offer_;
};

// The revive offer's widgets: a dialog with the three choices and the gem price.
void BuildRetriveView(RetriveView& view, engine::Transform& panel);

}  // namespace game
