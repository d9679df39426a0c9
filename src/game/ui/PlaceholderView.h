#pragma once
#include "game/ui/BaseView.h"

namespace game {

// A view whose screen is not built yet: it takes part in showing and hiding (its canvas group)
// and has nothing to fill, write or run. A view built for real derives from BaseView instead.
class PlaceholderView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
