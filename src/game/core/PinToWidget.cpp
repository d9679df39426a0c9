/*
 * Each frame Update passes the widget to Place, which moves the object only if WorldPointOf finds
 * a point.
 */
#include "game/core/PinToWidget.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PinToWidget::Update() { Place(transform(), widget.get()); }

bool PinToWidget::WorldPointOf(const engine::ui::RectTransform& widget, engine::Vector3& out) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // Interface rectangles run down from the top-left corner, the camera's screen up from the
    // bottom-left.
    const engine::Rect r = widget.drawRect();
    // A rectangle with y 100 and height 40 has its middle 120 below the top, so kScreenHeight -
    // 120 goes in.
    const engine::Vector3 world = camera->ScreenToWorldPoint(
        {r.x + r.width * 0.5f, engine::Camera::kScreenHeight - (r.y + r.height * 0.5f), 0.f});
    out = {world.x, world.y, 0.f};
    return true;
}

void PinToWidget::Place(engine::Transform* object, const engine::ui::RectTransform* widget) {
    engine::Vector3 at;
    // The null tests must come first, since the widget is dereferenced for the call; `at` is read
    // only after success.
    if (object && widget && WorldPointOf(*widget, at)) object->SetPosition(at);
}

}  // namespace game
