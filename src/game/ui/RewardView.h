#pragma once
#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseView.h"
#include "game/ui/Offer.h"

namespace engine {
class Transform;
}

namespace game {

// The chest reward: the gold and gems of a lucky chest bought in the store, paid once, or twice
// over after a rewarded video. A chest bought and not yet claimed is kept in the saved settings
// ("LuckyChest"), so a quit or a crash in between loses nothing: the next start shows it again.
class RewardView : public BaseView {
public:
    static constexpr std::int32_t kMinGold = 50;   // a chest's gold, 50 to 999
    static constexpr std::int32_t kMaxGold = 999;
    static constexpr std::int32_t kMinGems = 1;    // and its gems, 1 to 8
    static constexpr std::int32_t kMaxGems = 8;

    std::int32_t bonusCoinTotal = 0;  // gold the chest pays; written by the store
    std::int32_t bonusGemTotal = 0;   // gems the chest pays
    engine::Ref<engine::ui::Text> coinValueTxt;
    engine::Ref<engine::ui::Text> gemValueTxt;
    engine::Ref<engine::ui::Text> rw1Txt;
    engine::Ref<engine::ui::Text> rw2Txt;
    engine::Ref<engine::ui::Text> claimTxt;
    engine::Ref<engine::ui::Text> claimX2Txt;

    // A chest kept from an earlier run is shown again.
    void Start() override;
    void Update() override {}
    void InitView() override {}
    void SetLangText() override;
    // The base fade-in, the pop-up sound and the two amounts.
    void ShowView() override;
    using BaseView::ShowView;

    void InitValue(std::int32_t coins, std::int32_t gems);
    // Writes the chest now shown into the saved settings: it is the player's from here on.
    void KeepChest() const;
    void Claim();
    void ClaimX2();
    void ClaimX2CB();

    // Whether a chest waits for its claim.
    bool IsWaiting() const { return offer_.IsOpen(); }

private:
    // Pays the chest `times` over, forgets it and goes home.
    void Pay(std::int32_t times);

    Offer offer_;
};

// The chest's widgets: a dialog with the chest, the two amounts and the two claim buttons.
void BuildRewardView(RewardView& view, engine::Transform& panel);

}  // namespace game
