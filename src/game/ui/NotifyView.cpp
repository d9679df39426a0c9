#include "game/ui/NotifyView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

void NotifyView::ShowView() {
    // Over whatever was opened since the scene was built (a popup moved last among the views).
    transform()->SetAsLastSibling();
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
    // Under the top counters, in a band no screen that raises a notice keeps a button in: over the
    // battle's hit-point bar (the speed and settings buttons stay clear at its right), above the
    // revive offer's title, over the factory's and the store's title ribbons. It takes no taps,
    // so even where it overlaps something a tap reaches what is beneath.
    // Two lines fit, for the longer notices (and the longer language).
    constexpr float kWidth = 520.f, kHeight = 96.f, kTop = 100.f;
    engine::ui::Image* pill = widgets::Panel("Notice", &panel, "ui_pill");
    widgets::PlaceIn(pill->gameObject(), (engine::ui::kReferenceWidth - kWidth) / 2.f, kTop, kWidth, kHeight);
    pill->raycastTarget = false;
    view.contentTxt = widgets::FillLabel("Content", pill->transform(), style::kBody, style::kTextGold);
    view.contentTxt->raycastTarget = false;
    view.contentTxt->enableWordWrapping = true;
    widgets::Fill(view.contentTxt->gameObject(), 14.f);
}

}  // namespace game
