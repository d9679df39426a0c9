#include "game/ui/BaseView.h"

namespace game {

void BaseView::ShowView() {
    if (canvasGroup) canvasGroup->SetVisible(true);
    isShow = true;
}

void BaseView::ShowView(const std::string& /*content*/) { ShowView(); }

void BaseView::HideView() {
    if (canvasGroup) canvasGroup->SetVisible(false);
    isShow = false;
}

}  // namespace game
