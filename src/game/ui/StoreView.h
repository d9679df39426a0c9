#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseView.h"
#include "game/ui/Offer.h"

namespace engine {
class Transform;
}

namespace game {

// The store of the home screen: 10 free gems for a rewarded video, and the lucky chest, a random
// amount of gold and gems for 20 gems, paid out through the chest reward view. While the store
// is shown it hides the platform edition's buttons and restores them when it is hidden.
class StoreView : public BaseView {
public:
    static constexpr std::int32_t kFreeGems = 10;
    static constexpr std::int32_t kChestPrice = 20;

    engine::Ref<engine::ui::RectTransform> moreGemBtn;
    engine::Ref<engine::ui::Text> freeGemsTxt;
    engine::Ref<engine::ui::Text> gemsTxt;
    engine::Ref<engine::ui::Text> getTxt;
    engine::Ref<engine::ui::Text> specialTxt;
    engine::Ref<engine::ui::Text> luckyChestTxt;
    std::vector<engine::Ref<engine::GameObject>> lumoButtons;  // may hold empty entries

    void Start() override { InitView(); }
    void Update() override {}
    // Shows the free-gems button and records whether each platform-edition button is active.
    void InitView() override;
    void SetLangText() override;
    // The base fade-in, then the platform-edition buttons go.
    void ShowView() override;
    using BaseView::ShowView;
    // The base fade-out, then the platform-edition buttons come back as they were recorded.
    void HideView() override;

    void GetFreeGems();
    void GetFreeGemsCB();
    void OpenChest();
    // The store keeps no timer.
    void SaveTimer() {}
    void HideLumoButtons();
    void ShowLumoButtons();

    const std::optional<std::vector<bool>>& LumoButtonsOriginalState() const { return lumoButtonsOriginalState; }

private:
    std::optional<std::vector<bool>> lumoButtonsOriginalState;  // absent until InitView
    Offer offer_;  // open while the store is shown and not yet left
};

// The store's widgets on its full-screen panel: the free-gems card and the lucky chest's card.
void BuildStoreView(StoreView& view, engine::Transform& panel);

}  // namespace game
