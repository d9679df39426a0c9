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

namespace engine::ui {

struct UIPassAccess {
    static void Sync(RectTransform* rt, Vector2 parentSize, Vector2 parentPivot, bool parentIsRect) {
        rt->SyncWith(parentSize, parentPivot, parentIsRect);
    }
};

namespace {

template <class F>
void ForEachRoot(F&& f) {
    Engine* e = Engine::Current();
    if (!e) return;
    for (Scene* s : {&e->activeScene(), &e->persistentScene()})
        for (GameObject* root : s->GetRootGameObjects())
            if (!root->IsDestroying()) f(root);
}

Vector2 ChildSize(const RectTransform* rt, Vector2 parentSize, bool parentIsRect) {
    return (parentIsRect ? parentSize * (rt->anchorMax - rt->anchorMin) : Vector2{}) + rt->sizeDelta;
}

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// --- preparation ---

struct PrepState {
    Vector2 size, pivot;
    bool isRect = false;
    bool inCanvas = false;
    bool inLayout = false;
};

struct PrepLists {
    std::vector<RectTransform*> layoutRoots;
    std::vector<ScrollRect*> scrolls;
};

void Prep(GameObject* go, const PrepState& p, PrepLists& out) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    RectTransform* rt = nullptr;
    Canvas* canvas = nullptr;
    bool controller = false;
    for (auto& c : go->components()) {
        auto* ub = dynamic_cast<UIBehaviour*>(c.get());
        if (!ub) continue;
        const uint32_t k = ub->uiKinds();
        if (k & UIBehaviour::kRect) rt = static_cast<RectTransform*>(ub);
        if (!ub->enabled()) continue;
        if (k & UIBehaviour::kCanvas) canvas = static_cast<Canvas*>(ub);
        if (k & UIBehaviour::kLayoutController) controller = true;
        if (k & UIBehaviour::kScroll) out.scrolls.push_back(static_cast<ScrollRect*>(ub));
    }
    PrepState s = p;
    if (canvas && !p.inCanvas) {
        canvas->DriveRootRect();
        s.inCanvas = true;
    }
    if (rt) {
        if (s.inCanvas) UIPassAccess::Sync(rt, p.size, p.pivot, p.isRect);
        s.size = ChildSize(rt, p.size, p.isRect);
        s.pivot = rt->pivot;
        s.isRect = true;
        if (controller && s.inCanvas && !p.inLayout) {
            out.layoutRoots.push_back(rt);
            s.inLayout = true;
        }
    } else {
        s.size = s.pivot = {};
        s.isRect = false;
    }
    for (Transform* child : go->transform()->children()) Prep(child->gameObject(), s, out);
}

}  // namespace

void PrepareUI() {
    PrepLists lists;
    ForEachRoot([&](GameObject* root) { Prep(root, PrepState{}, lists); });
    for (RectTransform* rt : lists.layoutRoots) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    for (ScrollRect* s : lists.scrolls) {
        s->EnsureClip();
        s->ClampContent();
    }
}

// --- the frame ---

struct UIFrame::WalkState {
    UIMatrix m;
    Vector2 size, pivot;
    bool isRect = false;
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    Canvas* owner = nullptr;
    bool raycaster = false;
    int layer = -1;
};

void UIFrame::Walk(GameObject* go, const WalkState& p) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    RectTransform* rt = nullptr;
    Canvas* canvas = nullptr;
    bool raycaster = false, mask = false;
    std::array<CanvasGroup*, 8> groups{};
    size_t groupCount = 0;
    std::array<Graphic*, 8> graphics{};
    size_t graphicCount = 0;
    for (auto& c : go->components()) {
        auto* ub = dynamic_cast<UIBehaviour*>(c.get());
        if (!ub) continue;
        const uint32_t k = ub->uiKinds();
        if (k & UIBehaviour::kRect) rt = static_cast<RectTransform*>(ub);
        if (k & UIBehaviour::kCanvas) canvas = static_cast<Canvas*>(ub);
        if (!ub->enabled()) continue;
        if (k & UIBehaviour::kRaycaster) raycaster = true;
        if (k & UIBehaviour::kMask) mask = true;
        if ((k & UIBehaviour::kGroup) && groupCount < groups.size()) groups[groupCount++] = static_cast<CanvasGroup*>(ub);
        if ((k & UIBehaviour::kGraphic) && graphicCount < graphics.size())
            graphics[graphicCount++] = static_cast<Graphic*>(ub);
    }

    WalkState s = p;
    bool rootCanvas = false;
    if (canvas) {
        if (!canvas->enabled()) return;
        rootCanvas = p.layer < 0;
        if (rootCanvas || canvas->overrideSorting) {
            const int index = static_cast<int>(used_);
            if (used_ == layers_.size()) layers_.emplace_back();
            Layer& layer = layers_[used_++];
            layer.items.clear();
            layer.canvas = canvas;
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

    if (s.layer < 0) {  // not UI: look for canvases further down
        applyGroups();
        for (Transform* child : go->transform()->children()) Walk(child->gameObject(), s);
        return;
    }

    Transform* t = go->transform();
    if (rootCanvas) {
        if (!rt) rt = RectTransform::Of(go);
        canvas->DriveRootRect();
        UIPassAccess::Sync(rt, p.size, p.pivot, p.isRect);
        if (canvas->renderMode != RenderMode::WorldSpace) {
            s.m = UIMatrix::Translate({kReferenceWidth / 2.f, kReferenceHeight / 2.f});
        } else {
            s.m = UIMatrix::TRS(rt->anchoredPosition, t->localRotation(), XY(t->localScale()));
        }
        s.size = rt->sizeDelta;
        s.pivot = rt->pivot;
        s.isRect = true;
    } else if (rt) {
        UIPassAccess::Sync(rt, p.size, p.pivot, p.isRect);
        s.m = p.m * UIMatrix::TRS(XY(t->localPosition()), t->localRotation(), XY(t->localScale()));
        s.size = ChildSize(rt, p.size, p.isRect);
        s.pivot = rt->pivot;
        s.isRect = true;
    } else {
        s.m = p.m * UIMatrix::TRS(XY(t->localPosition()), t->localRotation(), XY(t->localScale()));
        s.size = s.pivot = {};
        s.isRect = false;
    }
    applyGroups();

    const Rect local = s.isRect ? Rect(-s.pivot.x * s.size.x, -s.pivot.y * s.size.y, s.size.x, s.size.y) : Rect();
    const Rect bounds = s.m.Bounds(local);
    if (mask && s.isRect) {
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
    ForEachRoot([&](GameObject* root) { Walk(root, WalkState{}); });
    ordered_.clear();
    for (size_t i = 0; i < used_; ++i) ordered_.push_back(&layers_[i]);
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Layer* a, const Layer* b) {
        if (a->overlay != b->overlay) return !a->overlay;
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence < b->sequence;
    });
}

bool ItemContains(const UIFrame::Item& item, Vector2 p) {
    if (item.clipped && !item.clip.Contains(p)) return false;
    if (item.toScreen.axisAligned()) return item.bounds.Contains(p);
    UIMatrix inv;
    return item.toScreen.Invert(inv) && item.local.Contains(inv.Apply(p));
}

void UIFrame::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    std::vector<int> start(ordered_.size() + 1, 0);
    for (size_t i = 0; i < ordered_.size(); ++i) start[i + 1] = start[i] + static_cast<int>(ordered_[i]->items.size());
    for (size_t li = ordered_.size(); li-- > 0;) {
        const Layer& layer = *ordered_[li];
        for (size_t ii = layer.items.size(); ii-- > 0;) {
            const Item& item = layer.items[ii];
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
            if (item.alpha <= 0.f || item.local.width == 0.f || item.local.height == 0.f) continue;
            if (item.clipped && !item.clip.Overlaps(item.bounds)) continue;
            if (item.clipped != pushed || (pushed && !(item.clip == current))) {
                if (pushed) out.PopClip();
                if (item.clipped) out.PushClip(ScreenToDrawRect(item.clip));
                pushed = item.clipped;
                current = item.clip;
            }
            GraphicPlacement where;
            where.alpha = item.alpha;
            const Vector2 pv{-item.local.x / item.local.width, -item.local.y / item.local.height};
            where.pivot = {pv.x, 1.f - pv.y};
            if (item.toScreen.axisAligned()) {
                where.dest = ScreenToDrawRect(item.bounds);
            } else {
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
