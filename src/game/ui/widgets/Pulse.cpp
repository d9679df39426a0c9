/*
 * Runs an endless scale tween from enabling to disabling.
 */
#include "game/ui/widgets/Pulse.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace game::widgets {

void Pulse::OnEnable() {
    // The tween starts from the current scale, so each run begins at 1.
    transform()->SetLocalScale({1.f, 1.f, 1.f});
    tween_ = engine::Tweens::Scale(transform(), scale, period)
                 .SetEase(engine::Ease::InOutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetUpdate(true);
}

void Pulse::OnDisable() {
    // Killed first, or the tween could overwrite the reset below.
    tween_.Kill();
    transform()->SetLocalScale({1.f, 1.f, 1.f});
}

}  // namespace game::widgets
