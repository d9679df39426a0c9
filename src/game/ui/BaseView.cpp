/*
 * Shows and hides a view by tweening its canvas group's alpha. Visibility and isShow change
 * together in Apply, which a fade calls on completion and ShowNow calls directly. Without a canvas
 * group, showing or hiding only logs a wiring error.
 */
#include "game/ui/BaseView.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void BaseView::ShowView() {
    if (!HasGroup()) return;
    canvasGroup->alpha = 0.f;
    Fade(1.f, true);
}

void BaseView::ShowView(const std::string& /*content*/) { ShowView(); }

void BaseView::HideView() {
    if (!HasGroup()) return;
    Fade(0.f, false);
}

void BaseView::ShowNow() {
    if (!HasGroup()) return;
    // Killing comes before clearing, because these handles are what reaches the running tweens.
    for (engine::Tween& fade : fades_) fade.Kill();
    fades_.clear();
    Apply(true);
}

void BaseView::Fade(float to, bool shownAtEnd) {
    // Drops finished fades so the list does not grow with every show and hide; running ones are
    // kept for ShowNow to end.
    std::erase_if(fades_, [](const engine::Tween& t) { return !t.IsActive(); });
    engine::Ref<engine::ui::CanvasGroup> group = canvasGroup;
    fades_.push_back(engine::Tweens::To([group] { return group ? group->alpha : 0.f; },
                                        [group](float a) {
                                            // The group is checked at every step, as it may go
                                            // away during the fade.
                                            if (group) group->alpha = a;
                                        },
                                        to, kFadeDuration)
                         .SetEase(engine::Ease::Linear)
                         .SetTarget(this)
                         .OnComplete([this, shownAtEnd] { Apply(shownAtEnd); }));
}

void BaseView::Apply(bool shown) {
    if (!canvasGroup) return;
    canvasGroup->SetVisible(shown);
    isShow = shown;
}

bool BaseView::HasGroup() const {
    if (canvasGroup) return true;
    engine::Debug::LogWiringError("[BaseView] {} has no canvas group to show or hide", gameObject() ? gameObject()->name : "?");
    return false;
}

}  // namespace game
