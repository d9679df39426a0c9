/*
 * Keeps the list of enabled canvases, answers which canvas governs an object by walking up its
 * parents, and drives the rectangle of root screen-space canvases. Enabling, disabling, destroying
 * and changing the sorting layer all call GameObject::NoteWatchedChange, because the chains cached
 * in CanvasGroup.cpp are checked against that count. Plain fields such as renderMode give no such
 * signal when they are set.
 */
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Context.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

void Canvas::SetSortingLayerName(std::string_view name) {
    if (SortingLayers::Find(name) < 0)
        throw std::invalid_argument(fmt::format("no sorting layer is named \"{}\"", name));
    // Reached only for a known layer, so a throw leaves the previous name in place.
    sortingLayerName_ = std::string(name);
    GameObject::NoteWatchedChange();
}

int Canvas::sortingLayerIndex() const { return SortingLayers::IndexForDrawing(sortingLayerName_); }

namespace {
struct CanvasList {
    std::vector<Canvas*> canvases;
};
std::vector<Canvas*>& Registry() { return Context::Current().Get<CanvasList>().canvases; }
}  // namespace

// This is the live list: enabling or disabling a canvas while iterating over it changes the vector
// underneath the loop.
const std::vector<Canvas*>& Canvas::activeCanvases() { return Registry(); }

// The registry decides the root canvases: a change to it is a change to the UI's shape.
Canvas::~Canvas() {
    std::erase(Registry(), this);
    GameObject::NoteWatchedChange();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    GameObject::NoteWatchedChange();
}

Canvas* Canvas::Of(const GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = FindEnabled<Canvas>(NodeOf(t->gameObject()), kCanvas)) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !Of(p->gameObject());
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Unlike Of, the walk goes on past the first match: with enabled canvases A above B above C, a
    // call on C passes B and ends with A.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = FindEnabled<Canvas>(NodeOf(t->gameObject()), kCanvas)) root = c;
    return root;
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    DriveRootRect();
}

void Canvas::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
    GameObject::NoteWatchedChange();
    DriveRootRect();
}

void Canvas::DriveRootRect() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    // With both anchors on one point, sizeDelta is the whole size. A 720 x 1280 reference puts the
    // centred pivot at (360, 640), so the rectangle spans (0, 0) to (720, 1280).
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {kReferenceWidth, kReferenceHeight};
    rt->anchoredPosition = {kReferenceWidth / 2.f, kReferenceHeight / 2.f};
    Transform* t = transform();
    if (t->localScale() != Vector3::One()) t->SetLocalScale(Vector3::One());
    if (t->localRotation() != 0.f) t->SetLocalRotation(0.f);
    // World positions of the widgets are then screen pixels, as on an overlay canvas.
    rt->SyncTransform();
}

}  // namespace engine::ui
