#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The tab bar at the bottom of the home screen: factory, home and store.
class BottomHomeTab : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
