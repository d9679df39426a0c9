/*
 * Scales a button down on press and back to 1 on release, through one shared tween that is killed
 * before a new one starts, so two never pull at the scale together. While an active Pulse drives
 * the same scale, all three handlers leave it alone.
 */
#include "game/ui/widgets/PressScale.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/widgets/Pulse.h"

namespace game::widgets {

bool PressScale::Breathing() const {
    const Pulse* pulse = gameObject()->GetComponent<Pulse>();
    return pulse && pulse->isActiveAndEnabled();
}

// Moves the position by as much as the pivot moves: a 200 x 88 button with pivot (0, 1) shifts by
// (100, -44) and stays where it was. Later presses return early.
void PressScale::CentrePivot() {
    engine::ui::RectTransform* rt = engine::ui::RectTransform::Of(gameObject());
    if (rt->pivot == engine::Vector2{0.5f, 0.5f}) return;
    rt->SyncTransform();
    const engine::Vector2 size = rt->size();
    rt->anchoredPosition.x += (0.5f - rt->pivot.x) * size.x;
    rt->anchoredPosition.y += (0.5f - rt->pivot.y) * size.y;
    rt->pivot = {0.5f, 0.5f};
    rt->SyncTransform();
}

void PressScale::OnPointerDown(engine::ui::PointerEventData&) {
    if (Breathing()) return;
    CentrePivot();
    tween_.Kill();
    tween_ = engine::Tweens::Scale(transform(), kPressed, kDownSeconds).SetEase(engine::Ease::OutQuad).SetUpdate(true);
}

void PressScale::OnPointerUp(engine::ui::PointerEventData&) {
    if (Breathing()) return;
    tween_.Kill();
    tween_ = engine::Tweens::Scale(transform(), 1.f, kUpSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

// Hiding a button in mid-press kills its tween, so the scale is reset at once; otherwise it would
// come back shrunk.
void PressScale::OnDisable() {
    if (Breathing()) return;
    tween_.Kill();
    transform()->SetLocalScale({1.f, 1.f, 1.f});
}

}  // namespace game::widgets
