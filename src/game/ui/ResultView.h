#pragma once
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseView.h"
#include "game/ui/Offer.h"

namespace engine {
class Transform;
}

namespace game {

// The end of a battle: how far the player got, the best wave, the battle's coin and gems with
// the bonus, paid once or twice over after a rewarded video. Each battle end settles once,
// however often the view is shown for it: the best wave is saved, the bonus added and, after a
// win, the next world opened.
class ResultView : public BaseView {
public:
    engine::Ref<engine::ui::Text> finishTxt;
    engine::Ref<engine::ui::Text> bestWaveTxt;
    engine::Ref<engine::ui::Text> receiveRewardTxt;
    engine::Ref<engine::ui::Text> receivex2RewardTxt;
    engine::Ref<engine::ui::Text> goldValueTxt;
    engine::Ref<engine::ui::Text> gemValueTxt;
    engine::Ref<engine::ui::Text> worldIDxt;
    engine::Ref<engine::ui::Text> waveProgressTxt;
    engine::Ref<engine::ui::Slider> waveProgressSlider;
    // How the end looks: a won world shows its trophy on golden rays under an orange ribbon, a
    // lost battle a broken shield under a grey one.
    engine::Ref<engine::ui::Image> ribbon;
    engine::Ref<engine::ui::Image> picture;
    engine::Ref<engine::ui::Image> rays;

    void Start() override {}
    void Update() override {}
    // Fills the view; the first time for a battle end it also settles it.
    void InitView() override;
    void SetLangText() override {}
    // The base fade-in, then InitView. A battle end already paid out shows nothing again.
    void ShowView() override;
    using BaseView::ShowView;

    void Claim();
    void ClaimX2();
    void ClaimX2CB();

    // While the claim waits, the amounts follow the battle's coin and gems: a kill after the end
    // (an ally still circling, a drop still on its way) shows as it is credited, so a claim pays
    // what the screen says.
    void RefreshEarnings();

    // Whether a battle end waits for its claim.
    bool IsWaiting() const { return offer_.IsOpen(); }
    // What the view shows of the battle: waves completed and the world's wave count.
    std::int32_t Waves() const { return waves_; }
    // Whether the battle end shown is a won world.
    bool Won() const { return won_; }
    std::int32_t WaveCount() const { return waveCount_; }

private:
    // Best wave, bonus and next world, once per battle end.
    void Settle();
    engine::Routine ShowInterstitalIE();

    Offer offer_;                       // the claim of the battle end shown
    std::uint32_t settledBattle_ = 0;   // the game manager's battleCount when it was settled
    bool settled_ = false;
    bool won_ = false;
    std::int32_t waves_ = 0;
    std::int32_t waveCount_ = 0;
    std::int32_t worldID_ = 0;
};

// The result's widgets: a dialog with the world, the waves, the best wave, the battle's coin and
// gems, and the two claim buttons.
void BuildResultView(ResultView& view, engine::Transform& panel);

}  // namespace game
