#pragma once
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
}

namespace game {

namespace widgets {
class WalletBar;
}

// The tab bar at the bottom of the home screen: it keeps exactly one of the factory, home and
// store panels shown, and marks its tab. Its panel also carries the wallet's counters, so the
// three home screens show what the player has.
class BottomHomeTab : public BaseView {
public:
    engine::Ref<engine::ui::Image> factoryTab;
    engine::Ref<engine::ui::Image> homeTab;
    engine::Ref<engine::ui::Image> storeTab;
    std::string tabOn;   // sprite of the selected tab
    std::string tabOff;  // sprite of the others
    engine::Ref<widgets::WalletBar> walletBar;  // the wallet's counters across the top

    // Selects Home on the first frame.
    void Start() override { ChooseHome(); }
    void Update() override {}
    void InitView() override {}
    // The tab captions.
    void SetLangText() override;

    void ChooseFactory();
    void ChooseHome();
    void ChooseStore();

private:
    void MarkTabs(bool factory, bool home, bool store);
};

// The tab bar's widgets on its full-screen panel: the wallet across the top, the three tabs at the
// bottom.
void BuildBottomHomeTab(BottomHomeTab& view, engine::Transform& panel);

}  // namespace game
