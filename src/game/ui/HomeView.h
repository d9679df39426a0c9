#pragma once
#include "engine/scene/Ref.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

// The home panel: world, best wave, the battle button and the idle reward.
class HomeView : public BaseView {
public:
    engine::Ref<engine::ui::Text> battleTxt;  // the battle button's label

    void Start() override {}
    void Update() override {}
    // Loads the idle timer.
    void InitView() override;
    void SetLangText() override;
    // Shown at once, without a fade.
    void ShowView() override;
    using BaseView::ShowView;
    // Saves the idle-reward seconds.
    void SaveTimer();
    // The battle button: home and the tab bar fade out, the battle screen fades in and the battle
    // starts; the first two tutorial steps count as done from here.
    void GoBattle();

private:
    float currentClaimTimer = 0.f;  // idle seconds accumulated
};

// The home panel's widgets on its full-screen panel.
void BuildHomeView(HomeView& view, engine::Transform& panel);

}  // namespace game
