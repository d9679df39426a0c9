#include "game/ui/TutView.h"

#include "engine/settings/PlayerPrefs.h"
#include "game/core/SaveKey.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/ViewText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"
#include "game/ui/widgets/Pulse.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

constexpr float kTut2Delay = 2.f;  // seconds of scaled time into the first battle
constexpr float kStepTime = 3.f;   // seconds of scaled time steps 2 to 4 stay

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void TutView::Point(const char* textKey, const engine::Ref<engine::GameObject>& hand) {
    SetActive(dialog, textKey != nullptr);
    if (textKey) {
        SetLabelKey(text1, "TUT_TITLE");
        SetLabelKey(text2, textKey);
    }
    for (const auto* h : {&hand1, &hand2, &hand3, &hand4}) SetActive(*h, h == &hand);
}

void TutView::LoadFlags() {
    finishTut1 = engine::PlayerPrefs::GetInt(SaveKey::Tut1);
    finishTut2 = engine::PlayerPrefs::GetInt(SaveKey::Tut2);
    finishTut3 = engine::PlayerPrefs::GetInt(SaveKey::Tut3);
    finishTut4 = engine::PlayerPrefs::GetInt(SaveKey::Tut4);
}

void TutView::Reach(int step) {
    if (step == 1) {
        BottomHomeTab* homeTab = UiView(&UIManager::homeTab);
        if (finishTut1 != 0) {
            if (homeTab) homeTab->ShowView();
            return;
        }
        ShowView();
        ShowTut1();
        if (homeTab) homeTab->HideView();  // the tab bar waits for the first battle
    } else if (step == 3 && finishTut3 == 0) {
        ShowTut3();
    }
}

void TutView::ShowTut1() { Point("TUT0", hand1); }

engine::Routine TutView::ShowTut2IE() {
    co_await engine::WaitForSeconds(kTut2Delay);
    ShowView();
    Point("TUT1", hand2);
    StartCoroutine(DisTut2IE());
}

void TutView::ShowTut2() { StartCoroutine(ShowTut2IE()); }

void TutView::ShowTut3() {
    ShowView();
    Point("TUT2", hand3);
    StartCoroutine(DisTut3IE());
}

void TutView::ShowTut4() {
    ShowView();
    Point(nullptr, hand4);
    StartCoroutine(DisTut4IE());
}

engine::Routine TutView::DisTut2IE() { return CloseStep(&TutView::finishTut2, SaveKey::Tut2); }
engine::Routine TutView::DisTut3IE() { return CloseStep(&TutView::finishTut3, SaveKey::Tut3); }
engine::Routine TutView::DisTut4IE() { return CloseStep(&TutView::finishTut4, SaveKey::Tut4); }

engine::Routine TutView::CloseStep(std::int32_t TutView::*flag, std::string_view key) {
    co_await engine::WaitForSeconds(kStepTime);
    HideView();
    this->*flag = 1;
    engine::PlayerPrefs::SetInt(key, 1);
}

void BuildTutView(TutView& view, engine::Transform& panel) {
    using namespace widgets;
    using engine::ui::TextAnchor;
    // The dialog sits over the middle of the screen, clear of the buttons the steps point at.
    constexpr float kWidth = 620.f, kHeight = 200.f;
    engine::ui::Image* dialog = Panel("Dialog", &panel, "ui_panel_light");
    PlaceIn(dialog->gameObject(), (engine::ui::kReferenceWidth - kWidth) / 2.f, 680.f, kWidth, kHeight);
    view.dialog = dialog->gameObject();
    view.text1 = Label("Title", dialog->transform(), style::kHeading, style::kTextGreen);
    PlaceIn(view.text1->gameObject(), 24.f, 16.f, kWidth - 48.f, 50.f);
    view.text2 = Label("Text", dialog->transform(), style::kBody, style::kTextDark, TextAnchor::UpperCenter);
    view.text2->enableWordWrapping = true;
    PlaceIn(view.text2->gameObject(), 28.f, 74.f, kWidth - 56.f, 110.f);

    // Each hand's fingertip (the top centre of its picture) on the edge of what the step points at,
    // the hand itself beside the label or price there, never over it: under the battle button's
    // right end, under the buy buttons of the board's and the factory's first rows, left of their
    // prices, and above the factory tab, turned to point down at it (there is no room below).
    struct Point {
        const char* name;
        engine::Ref<engine::GameObject> TutView::*hand;
        float x, y;
        bool down;
    };
    const Point points[] = {{"Hand1", &TutView::hand1, 540.f, 1040.f, false},
                            {"Hand2", &TutView::hand2, 528.f, 962.f, false},
                            {"Hand3", &TutView::hand3, 126.f, 1152.f, true},
                            {"Hand4", &TutView::hand4, 528.f, 566.f, false}};
    constexpr float kHandWidth = 120.f, kHandHeight = 140.f;
    for (const Point& p : points) {
        engine::ui::Image* hand = Picture(p.name, &panel, "tut_hand");
        // Pivoted at the fingertip, so the breathing keeps it on its target.
        engine::ui::RectTransform* rt = PlaceIn(hand->gameObject(), p.x - kHandWidth / 2.f, p.y, kHandWidth, kHandHeight);
        rt->pivot = {0.5f, 1.f};
        rt->anchoredPosition = {p.x, -p.y};
        if (p.down) hand->transform()->SetLocalRotation(180.f);
        Pulse* pulse = hand->gameObject()->AddComponent<Pulse>();  // a pointer that breathes is seen
        pulse->scale = 1.12f;
        hand->gameObject()->SetActive(false);
        view.*p.hand = hand->gameObject();
    }
}

}  // namespace game
