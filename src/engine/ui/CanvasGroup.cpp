/*
 * Combines the alpha and input flags of the groups at and above an object. ChainOf caches on the
 * object's UINode the enabled groups and canvases from there upwards, ForEachGroup walks that
 * chain and decides where to stop, and the three Effective functions fold the values. The chain
 * holds pointers, not values, so a changed alpha or flag shows at once without a rebuild.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {
const std::vector<UINode::Link>& ChainOf(const GameObject* go) {
    const UINode& node = NodeOf(go);
    if (node.chainAt == GameObject::watchedChanges()) return node.chain;
    node.chain.clear();
    for (Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* at = t->gameObject();
        // Watched before the skip below, since a group or canvas added later to an object that has
        // none would change the chain too.
        at->Watch();
        const UINode& n = at == go ? node : NodeOf(at);
        if (!(n.allKinds & (UIBehaviour::kGroup | UIBehaviour::kCanvas))) continue;
        const size_t before = node.chain.size();
        for (size_t i = 0; i < n.ui.size(); ++i) {
            const uint32_t k = n.kinds[i];
            if ((k & (UIBehaviour::kGroup | UIBehaviour::kCanvas)) && n.ui[i]->enabled())
                node.chain.push_back({n.ui[i], (k & UIBehaviour::kGroup) != 0, false});
        }
        if (node.chain.size() > before) node.chain.back().lastOfObject = true;
    }
    node.chainAt = GameObject::watchedChanges();
    return node.chain;
}

// Visits the enabled groups that apply to `go`, nearest first, until one ignores its parents
// (or, when `stopAtSortingLayer`, until the object of a canvas that overrides sorting).
template <class F>
void ForEachGroup(const GameObject* go, bool stopAtSortingLayer, F&& f) {
    if (!go) return;
    bool stop = false;
    for (const UINode::Link& link : ChainOf(go)) {
        if (link.group) {
            const auto* g = static_cast<const CanvasGroup*>(link.behaviour);
            f(*g);
            if (g->ignoreParentGroups) stop = true;
        } else if (stopAtSortingLayer && static_cast<const Canvas*>(link.behaviour)->overrideSorting) {
            stop = true;
        }
        // Stopping waits for the object's last link, so all its enabled groups count whatever
        // their component order. With alpha 0.5, then 0.5 on a group that ignores its parents,
        // then 0 further up, the result is 0.25.
        if (stop && link.lastOfObject) return;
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
