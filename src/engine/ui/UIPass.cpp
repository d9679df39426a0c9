/*
 * Turns the canvas hierarchies into flat, sorted layers of items that can be drawn or hit-tested.
 * PrepareUI syncs the rectangles top down, then runs layout and scroll clamping; UIFrame::Build
 * calls it, walks each root canvas handing matrix, alpha, clip and tap state from parent to child,
 * and sorts the resulting layers. Append reads them back to front, Raycast front to back. Both use
 * only what the last Build stored, so the objects its items point to must still be alive.
 */
#include "engine/ui/UIPass.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {

// The root canvases that draw, in hierarchy order (active scene first, then the objects kept
// across loads; roots in creation order; then sibling order). A canvas below a disabled canvas
// does not draw; one below an enabled canvas is reached through it.
std::vector<Canvas*> RootCanvases() {
    Engine* e = Engine::Current();
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> roots;
    for (Canvas* c : Canvas::activeCanvases()) {
        if (!c->isActiveAndEnabled()) continue;
        bool root = true;
        std::vector<int> key;
        Transform* top = c->transform();
        if (top->gameObject()->IsDestroying()) continue;
        for (Transform* t = top->parent(); t && root; t = t->parent()) {
            if (t->gameObject()->IsDestroying()) root = false;
            // The enabled state is not tested here, so a disabled outer canvas also keeps the
            // canvases inside it from becoming roots.
            for (UIBehaviour* ub : NodeOf(t->gameObject()).ui)
                if (ub->uiKinds() & UIBehaviour::kCanvas) {
                    root = false;
                    break;
                }
        }
        if (!root) continue;
        // The key is gathered from the canvas upwards and then reversed, so it compares scene
        // first, then root id, then sibling indices from the top down. Child 2 of child 0 of a
        // root with id 41 in the active scene gets {0, 41, 0, 2}.
        for (Transform* t = top; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
        key.push_back(top->root()->gameObject()->GetInstanceID());
        key.push_back(e && top->gameObject()->scene() == &e->activeScene() ? 0 : 1);
        std::reverse(key.begin(), key.end());
        roots.push_back({c, std::move(key)});
    }
    std::sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(r.canvas);
    return out;
}

// --- preparation ---

struct PrepLists {
    std::vector<RectTransform*> layoutRoots;
    std::vector<ScrollRect*> scrolls;
};

// Brings the transforms below `go` in step and finds the layout roots and scroll views.
void Prep(GameObject* go, Vector2 size, Vector2 pivot, bool isRect, bool inLayout, PrepLists& out) {
    for (Transform* child : go->transform()->children()) {
        GameObject* c = child->gameObject();
        if (!c->activeInHierarchy() || c->IsDestroying()) continue;
        const UINode& n = NodeOf(c);
        bool controller = false;
        for (UIBehaviour* ub : n.ui) {
            if (!ub->enabled()) continue;
            const uint32_t k = ub->uiKinds();
            if (k & UIBehaviour::kLayoutController) controller = true;
            if (k & UIBehaviour::kScroll) out.scrolls.push_back(static_cast<ScrollRect*>(ub));
        }
        RectTransform* rt = n.rect;
        // Without a rectangle the children get a zero size and isRect false, but inLayout still
        // passes through, so controllers further down are not queued a second time.
        if (!rt) {
            Prep(c, {}, {}, false, inLayout, out);
            continue;
        }
        rt->SyncWith(size, pivot, isRect);
        // Only the outermost controller is queued: for a list whose rows are controllers too, the
        // list alone becomes a layout root.
        const bool root = controller && !inLayout;
        if (root) out.layoutRoots.push_back(rt);
        Prep(c, rt->SizeIn(size, isRect), rt->pivot, true, inLayout || root, out);
    }
}

}  // namespace

void PrepareUI() {
    PrepLists lists;
    for (Canvas* root : RootCanvases()) {
        root->DriveRootRect();
        RectTransform* rt = RectTransform::Of(root->gameObject());
        rt->SyncTransform();
        bool controller = false;
        for (UIBehaviour* ub : NodeOf(root->gameObject()).ui)
            if (ub->enabled() && (ub->uiKinds() & UIBehaviour::kLayoutController)) controller = true;
        if (controller) lists.layoutRoots.push_back(rt);
        Prep(root->gameObject(), rt->size(), rt->pivot, true, controller, lists);
    }
    // Runs once all trees are synced and before the scroll views, so that ClampContent works on
    // the content as layout left it.
    for (RectTransform* rt : lists.layoutRoots) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    for (ScrollRect* s : lists.scrolls) {
        s->EnsureClip();
        s->ClampContent();
    }
}

// --- the frame ---

struct UIFrame::WalkState {
    // What a parent hands down to its children. Each object changes its own copy, so siblings do
    // not affect one another.
    UIMatrix m;
    Vector2 size, pivot;
    bool isRect = false;
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    Canvas* owner = nullptr;
    // Whether the nearest canvas has an enabled raycaster on its object; without one its graphics
    // draw but take no taps.
    bool raycaster = false;
    // Index into layers_, or -1 before the first canvas. An index stays good when the vector
    // grows; a pointer would not.
    int layer = -1;
};

// Adds the object's graphics before visiting its children, so within a layer children lie over
// their parent and later siblings over earlier ones.
void UIFrame::Walk(GameObject* go, const WalkState& p) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    RectTransform* rt = nullptr;
    Canvas* canvas = nullptr;
    bool raycaster = false, mask = false;
    std::array<CanvasGroup*, 8> groups{};
    size_t groupCount = 0;
    std::array<Graphic*, 8> graphics{};
    size_t graphicCount = 0;
    const UINode& node = NodeOf(go);
    rt = node.rect;
    for (UIBehaviour* ub : node.ui) {
        const uint32_t k = ub->uiKinds();
        // Recorded before the enabled test, so that a disabled canvas is still seen below and ends
        // the walk for its whole subtree.
        if (k & UIBehaviour::kCanvas) canvas = static_cast<Canvas*>(ub);
        if (!ub->enabled()) continue;
        if (k & UIBehaviour::kRaycaster) raycaster = true;
        if (k & UIBehaviour::kMask) mask = true;
        // At most eight enabled groups and eight enabled graphics per object are taken; further
        // ones are ignored.
        if ((k & UIBehaviour::kGroup) && groupCount < groups.size()) groups[groupCount++] = static_cast<CanvasGroup*>(ub);
        if ((k & UIBehaviour::kGraphic) && graphicCount < graphics.size())
            graphics[graphicCount++] = static_cast<Graphic*>(ub);
    }

    WalkState s = p;
    bool rootCanvas = false;
    if (canvas) {
        if (!canvas->enabled()) return;
        rootCanvas = p.layer < 0;
        // A nested canvas without overrideSorting adds its items to the enclosing layer, yet still
        // becomes their owner and replaces the raycaster flag.
        if (rootCanvas || canvas->overrideSorting) {
            const int index = static_cast<int>(used_);
            // Layers of earlier builds are reused along with their items' storage. Growing the
            // vector moves the layers, so no reference into it may be held across a child's walk.
            if (used_ == layers_.size()) layers_.emplace_back();
            Layer& layer = layers_[used_++];
            layer.items.clear();
            layer.canvas = canvas;
            // A nested layer takes overlay from the layer around it, whatever its own render mode.
            layer.overlay = rootCanvas ? canvas->renderMode == RenderMode::ScreenSpaceOverlay : layers_[p.layer].overlay;
            layer.sortingLayer = canvas->sortingLayerIndex();
            layer.sortingOrder = canvas->sortingOrder;
            layer.sequence = index;
            s.layer = index;
            // Taps: groups above a layer of its own do not reach into it.
            if (canvas->overrideSorting) s.blocks = true;
        }
        s.owner = canvas;
        s.raycaster = raycaster;
    }

    // Groups apply in component order. Under an inherited alpha of 0.5, a group of 0.4 gives 0.2;
    // with ignoreParentGroups it gives 0.4 and also discards the groups handled before it.
    auto applyGroups = [&] {
        for (size_t i = 0; i < groupCount; ++i) {
            const CanvasGroup* g = groups[i];
            if (g->ignoreParentGroups) {
                s.alpha = g->alpha;
                s.blocks = g->blocksRaycasts;
            } else {
                s.alpha *= g->alpha;
                s.blocks = s.blocks && g->blocksRaycasts;
            }
        }
    };

    if (s.layer < 0) return;  // only reached from a root canvas

    Transform* t = go->transform();
    if (rootCanvas) {
        if (!rt) rt = RectTransform::Of(go);
        canvas->DriveRootRect();
        rt->SyncTransform();
        if (canvas->renderMode != RenderMode::WorldSpace) {
            // Puts the canvas origin at the screen centre, (360, 640).
            s.m = UIMatrix::Translate({kReferenceWidth / 2.f, kReferenceHeight / 2.f});
        } else {
            s.m = UIMatrix::TRS(rt->anchoredPosition, t->localRotation(), t->localScale().XY());
        }
        s.size = rt->size();
        s.pivot = rt->pivot;
        s.isRect = true;
    } else if (rt) {
        // The sync in Prep came before layout and scroll clamping, so the rectangle is synced
        // again with the parent's present size.
        rt->SyncWith(p.size, p.pivot, p.isRect);
        s.m = p.m * UIMatrix::TRS(t->localPosition().XY(), t->localRotation(), t->localScale().XY());
        s.size = rt->SizeIn(p.size, p.isRect);
        s.pivot = rt->pivot;
        s.isRect = true;
    } else {
        s.m = p.m * UIMatrix::TRS(t->localPosition().XY(), t->localRotation(), t->localScale().XY());
        s.size = s.pivot = {};
        s.isRect = false;
    }
    applyGroups();

    // The pivot is the local origin: a size of 200 by 100 with pivot (0.5, 0) spans x from -100 to
    // 100 and y from 0 to 100.
    const Rect local = s.isRect ? Rect(-s.pivot.x * s.size.x, -s.pivot.y * s.size.y, s.size.x, s.size.y) : Rect();
    const Rect bounds = s.m.Bounds(local);
    if (mask && s.isRect) {
        // Nested masks narrow the clip. It is an upright rectangle, so a rotated mask clips to its
        // bounds, and it is set before the items below, so the mask's own graphics are clipped
        // too.
        s.clip = s.clipped ? Intersect(s.clip, bounds) : bounds;
        s.clipped = true;
    }
    for (size_t i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        Item& item = layers_[s.layer].items.emplace_back();
        item.graphic = g;
        item.gameObject = go;
        item.canvas = s.owner;
        item.toScreen = s.m;
        item.local = local;
        item.bounds = bounds;
        item.clip = s.clip;
        item.clipped = s.clipped;
        item.alpha = s.alpha;
        item.raycastable = g->raycastTarget && s.blocks && s.raycaster;
    }
    for (Transform* child : t->children()) Walk(child->gameObject(), s);
}

void UIFrame::Build() {
    PrepareUI();
    used_ = 0;
    for (Canvas* root : RootCanvases()) {
        WalkState start;
        // The walk begins at the canvas, so groups on the objects above it have to be folded in
        // here.
        if (Transform* parent = root->transform()->parent()) {
            start.alpha = CanvasGroup::EffectiveAlpha(parent->gameObject());
            start.blocks = CanvasGroup::EffectiveBlocksRaycasts(parent->gameObject());
        }
        Walk(root->gameObject(), start);
    }
    ordered_.clear();
    // Pointers are taken only now that layers_ has stopped growing. Layers from used_ on are
    // leftovers of a larger earlier build and stay out.
    for (size_t i = 0; i < used_; ++i) ordered_.push_back(&layers_[i]);
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Layer* a, const Layer* b) {
        // Overlay layers sort last and so lie on top, whatever the sorting values of the others.
        if (a->overlay != b->overlay) return !a->overlay;
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence < b->sequence;
    });
}

bool ItemContains(const UIFrame::Item& item, Vector2 p) {
    if (item.clipped && !item.clip.Contains(p)) return false;
    // For an upright item the bounds are exact. A rotated one is tested in local space, because
    // its bounds include empty corners.
    if (item.toScreen.axisAligned()) return item.bounds.Contains(p);
    UIMatrix inv;
    return item.toScreen.Invert(inv) && item.local.Contains(inv.Apply(p));
}

void UIFrame::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    // start[i] counts the items in the layers behind layer i, which makes depth a position in the
    // whole drawing order: with layers of 3 and 5 items, item 2 of the second has depth 3 + 2 = 5.
    std::vector<int> start(ordered_.size() + 1, 0);
    for (size_t i = 0; i < ordered_.size(); ++i) start[i + 1] = start[i] + static_cast<int>(ordered_[i]->items.size());
    for (size_t li = ordered_.size(); li-- > 0;) {
        const Layer& layer = *ordered_[li];
        for (size_t ii = layer.items.size(); ii-- > 0;) {
            const Item& item = layer.items[ii];
            // Alpha is not considered, so an item that Append leaves out at alpha 0 can still be
            // hit.
            if (!item.raycastable || !ItemContains(item, screenPoint)) continue;
            RaycastResult& r = out.emplace_back();
            r.gameObject = item.gameObject;
            r.graphic = item.graphic;
            r.canvas = item.canvas;
            r.sortingLayer = layer.sortingLayer;
            r.sortingOrder = layer.sortingOrder;
            r.depth = start[li] + static_cast<int>(ii);
            r.screenPosition = screenPoint;
        }
    }
}

void UIFrame::Append(DrawList& out) const {
    for (const Layer* layer : ordered_) {
        bool pushed = false;
        Rect current;
        for (const Item& item : layer->items) {
            // Skipping empty rectangles also protects the divisions by width and height below.
            if (item.alpha <= 0.f || item.local.width == 0.f || item.local.height == 0.f) continue;
            if (item.clipped && !item.clip.Overlaps(item.bounds)) continue;
            // At most one clip is open at a time. It is changed only when an item's clip differs
            // from the current one, and closed at the end of the layer.
            if (item.clipped != pushed || (pushed && !(item.clip == current))) {
                if (pushed) out.PopClip();
                if (item.clipped) out.PushClip(ScreenToDrawRect(item.clip));
                pushed = item.clipped;
                current = item.clip;
            }
            GraphicPlacement where;
            where.alpha = item.alpha;
            // Recovers the pivot as a fraction: x = -50 with width 200 gives 0.25. Its y is
            // flipped afterwards because draw space points down.
            const Vector2 pv{-item.local.x / item.local.width, -item.local.y / item.local.height};
            where.pivot = {pv.x, 1.f - pv.y};
            if (item.toScreen.axisAligned()) {
                where.dest = ScreenToDrawRect(item.bounds);
            } else {
                // A rotated item is passed as its scaled, unrotated rectangle plus an angle,
                // placed so that the pivot falls on the mapped local origin.
                const Vector2 sc = item.toScreen.scale();
                const float w = item.local.width * sc.x, h = item.local.height * sc.y;
                const Vector2 at = item.toScreen.Apply({0.f, 0.f});
                where.dest = ScreenToDrawRect(Rect(at.x - pv.x * w, at.y - pv.y * h, w, h));
                where.rotation = item.toScreen.rotationDegrees();
            }
            item.graphic->Emit(out, where);
        }
        if (pushed) out.PopClip();
    }
}

}  // namespace engine::ui
