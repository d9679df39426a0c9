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
    // Under the top counters, in a band no screen that raises a notice keeps a button in: over the
    // battle's hit-point bar (the speed and settings buttons stay clear at its right), above the
    // revive offer's title, over the factory's and the store's title ribbons. It takes no taps,
    // so even where it overlaps something a tap reaches what is beneath.
    constexpr float kWidth = 440.f, kHeight = 88.f, kTop = 100.f;
    engine::ui::Image* pill = widgets::Panel("Notice", &panel, "ui_pill");
    widgets::PlaceIn(pill->gameObject(), (engine::ui::kReferenceWidth - kWidth) / 2.f, kTop, kWidth, kHeight);
    pill->raycastTarget = false;
    view.contentTxt = widgets::FillLabel("Content", pill->transform(), style::kHeading, style::kTextGold);
    view.contentTxt->raycastTarget = false;
    widgets::Fill(view.contentTxt->gameObject(), 12.f);
}

}  // namespace game
