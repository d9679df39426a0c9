/*
 * Keeps, on each game object the UI asks about, a cached list of its components sorted by UI role.
 * NodeOf builds it on first use and refills it in place when the component count or last component
 * differs; a dying UIBehaviour drops it.
 */
#include "engine/ui/UINode.h"

#include <memory>

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

namespace {
bool Current(const UINode& n, const GameObject* go) {
    const auto& comps = go->components();
    // Going from three components to four changes the count; swapping only the last changes the
    // pointer.
    return n.count == comps.size() && n.last == (comps.empty() ? nullptr : comps.back().get());
}

void Build(UINode& n, const GameObject* go) {
    // Also puts chainAt back to UINT64_MAX, so the old group chain is not reused.
    n = UINode{};
    const auto& comps = go->components();
    n.count = comps.size();
    n.last = comps.empty() ? nullptr : comps.back().get();
    for (auto& owned : comps) {
        Component* c = owned.get();
        if (c == go->transform()) continue;
        if (auto* ub = dynamic_cast<UIBehaviour*>(c)) {
            const uint32_t kinds = ub->uiKinds();
            n.ui.push_back(ub);
            n.kinds.push_back(kinds);
            n.allKinds |= kinds;
            if (kinds & UIBehaviour::kRect) n.rect = static_cast<RectTransform*>(ub);
        }
        // Tested outside the UIBehaviour branch, so other components with a layout interface are
        // listed too.
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) n.layoutElements.emplace_back(c, e);
        if (auto* lc = dynamic_cast<ILayoutController*>(c)) n.layoutControllers.emplace_back(c, lc);
        if (auto* li = dynamic_cast<ILayoutIgnorer*>(c)) n.layoutIgnorers.emplace_back(c, li);
    }
}
}  // namespace

const UINode& NodeOf(const GameObject* go) {
    // Only the UI puts an extension on an object.
    auto* node = static_cast<UINode*>(go->extension());
    if (!node) {
        auto made = std::make_unique<UINode>();
        node = made.get();
        Build(*node, go);
        go->SetExtension(std::move(made));
    } else if (!Current(*node, go)) {
        Build(*node, go);
    }
    return *node;
}

void ForgetNode(const GameObject* go) { go->SetExtension(nullptr); }

UIBehaviour::~UIBehaviour() {
    // The entry holds raw pointers, and a new component at the freed address could still match
    // count and last.
    if (gameObject()) ForgetNode(gameObject());
}

}  // namespace engine::ui
