#include "game/ui/StoreView.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "game/core/GameManager.h"
#include "game/ui/RewardView.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"

namespace game {

void StoreView::InitView() {
    if (moreGemBtn) moreGemBtn->gameObject()->SetActive(true);
    if (lumoButtons.empty()) return;
    std::vector<bool> states(lumoButtons.size(), false);
    for (std::size_t i = 0; i < lumoButtons.size(); ++i)
        if (lumoButtons[i]) states[i] = lumoButtons[i]->activeSelf();
    lumoButtonsOriginalState = std::move(states);
}

void StoreView::SetLangText() {
    SetLabelKey(freeGemsTxt, "STORE_FREE_GEM");
    SetLabelKey(gemsTxt, "GEM");
    SetLabelKey(getTxt, "CLAIM_TX");
    SetLabelKey(specialTxt, "STORE_SPECIAL_OFFER_TITLE");
    SetLabelKey(luckyChestTxt, "LUCKY_CHEST");
}

void StoreView::ShowView() {
    BaseView::ShowView();
    HideLumoButtons();
    if (!offer_.IsOpen()) offer_.Open();
}

void StoreView::HideView() {
    BaseView::HideView();
    ShowLumoButtons();
    offer_.Close();
}

void StoreView::GetFreeGems() {
    if (!offer_.IsOpen()) return;
    offer_.VideoAsked();
    // The reward policy comes with the platform services; until then no video is offered.
}

void StoreView::GetFreeGemsCB() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (!offer_.TakeVideoReward()) {
        engine::Debug::LogWarning("[StoreView] a free-gems reward arrived after the store was left or already paid: "
                                  "nothing paid");
        return;
    }
    PlaySfx(&AudioManager::goldRWSfx);
    gm->MoreGems(kFreeGems);
}

void StoreView::OpenChest() {
    GameManager* gm = GameManager::instance;
    RewardView* reward = UiView(&UIManager::rewardView);
    // A tap on a store that is already on its way out buys nothing.
    if (!gm || !reward || !offer_.IsOpen()) return;
    if (gm->currentGem < kChestPrice) {
        ShowNotice("ALERT_LACK_GEM");
        return;
    }
    offer_.Close();
    const std::int32_t gold = engine::Random::Range(RewardView::kMinGold, RewardView::kMaxGold + 1);
    const std::int32_t gems = engine::Random::Range(RewardView::kMinGems, RewardView::kMaxGems + 1);
    reward->InitValue(gold, gems);
    // The chest is the player's before its price is taken: a crash in between never loses gems.
    reward->KeepChest();
    gm->SubGem(kChestPrice);
    reward->ShowView();
    HideView();
}

void StoreView::HideLumoButtons() {
    for (auto& button : lumoButtons)
        if (button) button->SetActive(false);
}

void StoreView::ShowLumoButtons() {
    if (lumoButtons.empty() || !lumoButtonsOriginalState) return;
    const std::size_t n = std::min(lumoButtons.size(), lumoButtonsOriginalState->size());
    for (std::size_t i = 0; i < n; ++i)
        if (lumoButtons[i]) lumoButtons[i]->SetActive((*lumoButtonsOriginalState)[i]);
}

}  // namespace game
