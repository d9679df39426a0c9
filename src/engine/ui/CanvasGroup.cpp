#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {
// Visits the enabled groups that apply to `go`, nearest first, until one ignores its parents
// (or, when `stopAtSortingLayer`, until the object of a canvas that overrides sorting).
template <class F>
void ForEachGroup(const GameObject* go, bool stopAtSortingLayer, F&& f) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (UIBehaviour* ub : NodeOf(t->gameObject()).ui) {
            if (!ub->enabled()) continue;
            const uint32_t k = ub->uiKinds();
            if (k & UIBehaviour::kGroup) {
                auto* g = static_cast<CanvasGroup*>(ub);
                f(*g);
                if (g->ignoreParentGroups) stop = true;
            } else if ((k & UIBehaviour::kCanvas) && stopAtSortingLayer && static_cast<Canvas*>(ub)->overrideSorting) {
                stop = true;
            }
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.f;
    ForEachGroup(go, false, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, false, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, true, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine::ui
