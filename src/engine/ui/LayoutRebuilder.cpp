/*
 * Lays out one subtree on demand and counts each run in the current Context. Transforms are synced
 * first, then widths are gathered and set, then heights, and a last sync writes the results back.
 * Gathering visits children before their parent and setting visits the parent first, so sizes flow
 * up and rectangles flow down.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Context.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {
struct LayoutPasses {
    std::uint64_t count = 0;
};

// Recurses before calling the object's own elements, so a container can sum sizes its children
// have just worked out. The walk stops at inactive objects and at children without a
// RectTransform, along with all below them.
template <class F>
void Calculate(RectTransform* rect, F&& f) {
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    for (Transform* t : go->transform()->children())
        if (RectTransform* child = NodeOf(t->gameObject()).rect) Calculate(child, f);
    for (const auto& [c, e] : NodeOf(go).layoutElements)
        if (c->enabled()) f(*e);
}

template <class F>
void Control(RectTransform* rect, F&& f) {
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    const UINode& n = NodeOf(go);
    // Size fitters first, so a group lays out inside the size its object just got.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [c, lc] : n.layoutControllers)
            if (c->enabled() && lc->controlsOwnSize() == (pass == 0)) f(*lc);
    for (Transform* t : go->transform()->children())
        if (RectTransform* child = NodeOf(t->gameObject()).rect) Control(child, f);
}

// Takes over transform positions written by game code in the subtree (parents first), or, after
// the layout, writes the laid-out positions back to the transforms.
void SyncBelow(RectTransform* rect, Vector2 size) {
    for (Transform* t : rect->transform()->children()) {
        GameObject* go = t->gameObject();
        RectTransform* child = NodeOf(go).rect;
        // Skipping here leaves the whole branch unsynced, matching where the layout walks stop.
        if (!child || !go->activeInHierarchy()) continue;
        child->SyncWith(size, rect->pivot, true);
        // The child's size comes from the size passed down: in a parent 200 wide, anchors 0 to 1
        // with a sizeDelta of -20 give 180.
        SyncBelow(child, child->SizeIn(size, true));
    }
}

void Sync(RectTransform* root) {
    if (!root->gameObject()->activeInHierarchy()) return;
    root->SyncTransform();
    SyncBelow(root, root->size());
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    ++Context::Current().Get<LayoutPasses>().count;
    Sync(root);
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    Sync(root);
}

std::uint64_t LayoutRebuilder::passCount() { return Context::Current().Get<LayoutPasses>().count; }

}  // namespace engine::ui
