#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/progression/UpgradeItemModel.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
}

namespace game {

// The turret's card, opened from the home panel and closed by its own button: what the turret
// takes into the next battle, the permanent levels bought in the factory.
class TWUpView : public BaseView {
public:
    // One line of the card: an upgrade row's name, level and value.
    struct StatLine {
        UpgradeItemModel::TYPE type = UpgradeItemModel::TYPE::ATK;
        std::int32_t index = 0;  // the row in its category's list
        engine::Ref<engine::ui::Text> nameTxt;
        engine::Ref<engine::ui::Text> levelTxt;
        engine::Ref<engine::ui::Text> valueTxt;
    };

    engine::Ref<engine::ui::Text> titleTxt;
    engine::Ref<engine::ui::Text> closeTxt;
    std::vector<StatLine> stats;

    void Start() override {}
    void Update() override {}
    // Fills the lines from the upgrade rows.
    void InitView() override;
    void SetLangText() override;
    // The base fade-in, with the card filled as the rows stand now.
    void ShowView() override;
    using BaseView::ShowView;
};

// The card's widgets: a dialog over home with one line per stat and a close button.
void BuildTWUpView(TWUpView& view, engine::Transform& panel);

}  // namespace game
