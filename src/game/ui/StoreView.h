#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The store: free gems and the lucky chest.
class StoreView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
