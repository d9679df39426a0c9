#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
template <class F>
void Calculate(RectTransform* rect, F&& f) {
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Transform* t : go->transform()->children())
        if (auto* child = t->gameObject()->GetComponent<RectTransform>()) Calculate(child, f);
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (auto* e = dynamic_cast<ILayoutElement*>(c); e && c->enabled()) f(*e);
    }
}

template <class F>
void Control(RectTransform* rect, F&& f) {
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    // Size fitters first, so a group lays out inside the size its object just got.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            auto* lc = dynamic_cast<ILayoutController*>(c);
            if (lc && c->enabled() && lc->controlsOwnSize() == (pass == 0)) f(*lc);
        }
    for (Transform* t : go->transform()->children())
        if (auto* child = t->gameObject()->GetComponent<RectTransform>()) Control(child, f);
}

// Takes over transform positions written by game code in the subtree (parents first), or, after
// the layout, writes the laid-out positions back to the transforms.
void Sync(RectTransform* rect) {
    if (!rect->gameObject()->activeInHierarchy()) return;
    rect->SyncTransform();
    for (Transform* t : rect->transform()->children())
        if (auto* child = t->gameObject()->GetComponent<RectTransform>()) Sync(child);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    Sync(root);
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    Sync(root);
}

}  // namespace engine::ui
