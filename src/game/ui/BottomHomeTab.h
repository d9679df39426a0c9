#pragma once
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/BaseView.h"

namespace game {

// The tab bar at the bottom of the home screen: it keeps exactly one of the factory, home and
// store panels shown, and marks its tab.
class BottomHomeTab : public BaseView {
public:
    engine::Ref<engine::ui::Image> factoryTab;
    engine::Ref<engine::ui::Image> homeTab;
    engine::Ref<engine::ui::Image> storeTab;
    std::string tabOn;   // sprite of the selected tab
    std::string tabOff;  // sprite of the others

    // Selects Home on the first frame.
    void Start() override { ChooseHome(); }
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}

    void ChooseFactory();
    void ChooseHome();
    void ChooseStore();

private:
    void MarkTabs(bool factory, bool home, bool store);
};

}  // namespace game
