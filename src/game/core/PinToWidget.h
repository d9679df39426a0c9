#pragma once
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// Keeps its object on the world point under the middle of an interface element, so that an
// effect played there (the gem burst on the gem counter) shows on that element.
class PinToWidget : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> widget;

    void Update() override;

    // The world point under the middle of `widget`, through the main camera (depth 0); false
    // without a camera.
    static bool WorldPointOf(const engine::ui::RectTransform& widget, engine::Vector3& out);
    // Puts `object` there; leaves it where it is when that point cannot be found.
    static void Place(engine::Transform* object, const engine::ui::RectTransform* widget);
};

}  // namespace game
