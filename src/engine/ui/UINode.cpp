/*
 * Keeps a map from object to its UI components, sorted by role, so that callers need not cast
 * every component anew. NodeOf builds a missing entry, and rebuilds one whose recorded owner,
 * component count or last component no longer matches the object. ForgetNode and the UIBehaviour
 * destructor erase entries directly, while Sweep drops those whose owner is gone. The map is
 * shared and has no lock, so calls must not overlap between threads.
 */
#include "engine/ui/UINode.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

namespace {
using NodeMap = std::unordered_map<const GameObject*, std::unique_ptr<UINode>>;
NodeMap& Nodes() {
    static NodeMap map;
    return map;
}
size_t g_sweepAt = 1024;

// The owner is compared as well, because a new object may be allocated at the address of a deleted
// one and would then find its old entry.
bool Current(const UINode& n, const GameObject* go) {
    const auto& comps = go->components();
    return n.owner.get() == go && n.count == comps.size() && n.last == (comps.empty() ? nullptr : comps.back().get());
}

void Build(UINode& n, const GameObject* go) {
    n = UINode{};
    n.owner = const_cast<GameObject*>(go);
    const auto& comps = go->components();
    n.count = comps.size();
    n.last = comps.empty() ? nullptr : comps.back().get();
    for (auto& owned : comps) {
        Component* c = owned.get();
        if (c == go->transform()) continue;
        if (auto* ub = dynamic_cast<UIBehaviour*>(c)) {
            n.ui.push_back(ub);
            if (ub->uiKinds() & UIBehaviour::kRect) n.rect = static_cast<RectTransform*>(ub);
        }
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) n.layoutElements.emplace_back(c, e);
        if (auto* lc = dynamic_cast<ILayoutController*>(c)) n.layoutControllers.emplace_back(c, lc);
        if (auto* li = dynamic_cast<ILayoutIgnorer*>(c)) n.layoutIgnorers.emplace_back(c, li);
    }
}

// Entries of deleted objects are dropped now and then.
void Sweep(NodeMap& map) {
    std::erase_if(map, [](const auto& kv) { return !kv.second->owner; });
    // With 3000 survivors the next sweep waits until the map holds 6000 entries.
    g_sweepAt = std::max<size_t>(1024, map.size() * 2);
}
}  // namespace

const UINode& NodeOf(const GameObject* go) {
    NodeMap& map = Nodes();
    auto it = map.find(go);
    if (it == map.end()) {
        if (map.size() >= g_sweepAt) Sweep(map);
        it = map.emplace(go, std::make_unique<UINode>()).first;
        Build(*it->second, go);
    } else if (!Current(*it->second, go)) {
        Build(*it->second, go);
    }
    return *it->second;
}

void ForgetNode(const GameObject* go) { Nodes().erase(go); }

UIBehaviour::~UIBehaviour() {
    if (gameObject()) ForgetNode(gameObject());
}

}  // namespace engine::ui
