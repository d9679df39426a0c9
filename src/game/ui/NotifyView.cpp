#include "game/ui/NotifyView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

void NotifyView::ShowView() {
    BaseView::ShowView();
    StartCoroutine(HideLater());
}

void NotifyView::InitContent(const std::string& _value) {
    if (contentTxt) contentTxt->text = _value;
}

engine::Routine NotifyView::HideLater() {
    co_await engine::WaitForSeconds(kShowSeconds);
    HideView();
}

void BuildNotifyView(NotifyView& view, engine::Transform& panel) {
    constexpr float kWidth = 560.f, kHeight = 96.f;
    // Just above the board, where the eye is while buying; it takes no taps.
    engine::ui::Image* pill = widgets::Panel("Notice", &panel, "ui_pill");
    widgets::PlaceIn(pill->gameObject(), (engine::ui::kReferenceWidth - kWidth) / 2.f, 700.f, kWidth, kHeight);
    view.contentTxt = widgets::FillLabel("Content", pill->transform(), style::kBody, style::kTextGold);
    widgets::Fill(view.contentTxt->gameObject(), 12.f);
}

}  // namespace game
