/*
 * Turns the enabled sprite renderers and particle systems into draw commands and then lets the
 * overlays append theirs. Rebuild clears the list, has BuildWorld collect both kinds into one
 * sorted sequence and project it through the main camera, and runs the overlay callbacks last, so
 * they land on top. When some sorting layers are raised, BuildWorld runs a second time from inside
 * an overlay, and both passes take their boundary from FirstRaisedLayer.
 */
#include "engine/render/RenderHub.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// One entry of the merged sort. Exactly one of `sprite` and `particles` is set, and the drawing
// loop tells the kinds apart by that. A particle system is a single entry, so no other renderer
// can be sorted in between its particles.
struct WorldItem {
    int layer;
    int order;
    uint64_t serial;
    const SpriteRenderer* sprite;
    const ParticleSystem* particles;
};

// Whether a box of half-diagonal `reach` around `centre` can touch the screen.
bool OnScreen(Vector2 centre, float reach) {
    return centre.x + reach >= 0.f && centre.x - reach <= Camera::kScreenWidth && centre.y + reach >= 0.f &&
           centre.y - reach <= Camera::kScreenHeight;
}

// The sprite is looked up before the screen test, so a renderer outside the view still gets its
// picture made and counts as a recent use for SpriteLibrary::Trim.
void EmitSprite(DrawList& out, const Camera& camera, const SpriteRenderer& r) {
    const Sprite& asset = SpriteLibrary::Shared().Get(r.sprite);
    const Transform* t = r.transform();
    const SpriteRenderer::Pose& pose = r.pose;
    const Vector3 position = (pose.offset == Vector2{}) ? t->position() : t->TransformPoint(Vector3(pose.offset));
    const Vector3 lossy = t->lossyScale();
    const Vector2 scale{lossy.x * pose.scale.x, lossy.y * pose.scale.y};
    // A zero scale on either axis leaves no area to draw.
    if (scale.x == 0.f || scale.y == 0.f) return;

    const float ppu = camera.pixelsPerUnit();
    // Image pixels become world units, then screen pixels: 64 pixels at 32 per unit, scale -1.5
    // and 100 screen pixels per unit give 300. The sign of the scale is dropped here and comes
    // back as a flip below.
    const float w = asset.image.width / asset.pixelsPerUnit * std::fabs(scale.x) * ppu;
    const float h = asset.image.height / asset.pixelsPerUnit * std::fabs(scale.y) * ppu;
    const Vector2 at = camera.WorldToDrawPoint(position);
    // `at` is the pivot, not the middle. With the pivot inside the picture no corner is farther
    // from it than the diagonal, which w + h always covers, whatever the rotation: 30 x 40 has a
    // diagonal of 50 and a reach of 70.
    if (!OnScreen(at, w + h)) return;

    // A vertical mirror is drawn as a horizontal one turned half a circle about the pivot.
    bool flip = r.flipX != (scale.x < 0.f);
    float rotation = t->rotation() + pose.rotation;
    // Mirrors cancel in pairs: flipY with a negative y scale changes nothing here, while flipX
    // together with flipY ends as no flip and a plain half turn.
    if (r.flipY != (scale.y < 0.f)) {
        flip = !flip;
        rotation += 180.f;
    }
    // Mirroring moves the pivot to the other side of the box. With pivot x 0.25, w 100 and at.x
    // 200, a flipped sprite gets px 0.75 and spans 125 to 225, so the pivot stays at 200.
    const float px = flip ? 1.f - asset.pivot.x : asset.pivot.x;
    const float py = 1.f - asset.pivot.y;  // the draw list's y runs down

    DrawSprite d;
    // The name of the sprite found, not the one asked for: for an unknown name this is the
    // placeholder's.
    d.sprite = asset.name;
    d.dest = Rect(at.x - px * w, at.y - py * h, w, h);
    d.pivot = {px, py};
    d.rotation = rotation;
    d.color = r.color;
    d.flipX = flip;
    out.Add(d);
}

void EmitParticles(DrawList& out, const Camera& camera, const ParticleSystem& ps) {
    const float ppu = camera.pixelsPerUnit();
    // One command is reused for all particles; only box, rotation and colour change, and the pivot
    // keeps its default, the centre.
    DrawSprite d;
    d.sprite = SpriteLibrary::Shared().Get(ps.sprite).name;
    for (const ParticleSystem::Particle& p : ps.particles()) {
        const float size = ps.SizeOf(p) * ppu;
        const Color color = ps.ColorOf(p);
        if (size <= 0.f || color.a <= 0.f) continue;
        const Vector2 at = camera.WorldToDrawPoint(ps.WorldPosition(p));
        // Half the diagonal of a square is about 0.71 of its side, so `size` covers any rotation.
        if (!OnScreen(at, size)) continue;
        d.dest = Rect(at.x - size * 0.5f, at.y - size * 0.5f, size, size);
        d.rotation = p.rotation;
        d.color = color;
        out.Add(d);
    }
}

}  // namespace

RenderHub* RenderHub::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<RenderHub>() : nullptr;
}

// upper_bound finds the place after all equal orders: adding 10 to overlays at 0, 10 and 20 puts
// it between 10 and 20. Handles start at 1, which leaves 0 free to mean "none" in raisedHandle_.
int RenderHub::AddLayerRenderer(int order, LayerRenderer renderer) {
    const int handle = nextHandle_++;
    const auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                                     [](int o, const Overlay& x) { return o < x.order; });
    overlays_.insert(at, Overlay{order, handle, std::move(renderer)});
    return handle;
}

void RenderHub::RemoveLayerRenderer(int handle) {
    std::erase_if(overlays_, [handle](const Overlay& o) { return o.handle == handle; });
}

void RenderHub::DrawSortingLayersAsOverlay(std::string firstLayer, int order) {
    // The earlier overlay goes first, so at most one raised pass is registered at a time.
    if (raisedHandle_ != 0) RemoveLayerRenderer(std::exchange(raisedHandle_, 0));
    raisedFrom_ = std::move(firstLayer);
    if (raisedFrom_.empty()) return;
    // Camera and boundary are looked up on each run, so a later change of the main camera or of
    // the sorting layers takes effect without registering again.
    raisedHandle_ = AddLayerRenderer(order, [this](DrawList& out) {
        if (const Camera* camera = Camera::main()) BuildWorld(out, *camera, FirstRaisedLayer());
    });
}

// INT_MAX stands for "nothing raised": the base pass then covers every layer, and the raised pass
// gets the empty range [INT_MAX, INT_MAX).
int RenderHub::FirstRaisedLayer() const {
    if (raisedFrom_.empty()) return INT_MAX;
    const int place = SortingLayers::Find(raisedFrom_);
    return place < 0 ? INT_MAX : place;  // a layer no longer in the list raises nothing
}

void RenderHub::OnRender() {
    if (enabled_) Rebuild();
}

void RenderHub::Rebuild() {
    drawList_.Clear();
    const Camera* camera = Camera::main();
    clearColor_ = camera ? camera->backgroundColor : Color::Black();
    // Without a camera the world is skipped, but the overlays below still run.
    if (camera) BuildWorld(drawList_, *camera, 0, FirstRaisedLayer());
    // A renderer may add or remove overlays while it runs; those take effect next frame.
    const std::vector<Overlay> overlays = overlays_;
    for (const Overlay& o : overlays)
        if (o.renderer) o.renderer(drawList_);
}

void RenderHub::BuildWorld(DrawList& out, const Camera& camera, int fromLayer, int toLayer) {
    // The animations show what they are at now only where they are drawn; the layers drawn over
    // the interface come after the rest of the world in the same frame.
    if (fromLayer == 0) Animator::ApplyAll();
    std::vector<WorldItem> items;
    const auto& sprites = render_detail::Registry<SpriteRenderer>::All();
    const auto& systems = render_detail::Registry<ParticleSystem>::All();
    items.reserve(sprites.size() + systems.size());
    // Half-open, so the layer at the boundary belongs to the raised pass alone and no layer is
    // drawn by both.
    const auto inRange = [fromLayer, toLayer](int layer) { return layer >= fromLayer && layer < toLayer; };
    for (const SpriteRenderer* r : sprites) {
        if (!r->isDrawn()) continue;
        const int layer = SortingLayers::IndexForDrawing(r->sortingLayerName);
        if (inRange(layer)) items.push_back({layer, r->sortingOrder, r->creationOrder(), r, nullptr});
    }
    for (const ParticleSystem* p : systems) {
        if (!p->isDrawn()) continue;
        const int layer = SortingLayers::IndexForDrawing(p->sortingLayerName);
        if (inRange(layer)) items.push_back({layer, p->sortingOrder, p->creationOrder(), nullptr, p});
    }
    // std::sort does not keep equal entries in order; the creation serial, shared by both kinds,
    // settles ties so that the order does not flicker between frames.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    for (const WorldItem& item : items) {
        if (item.sprite)
            EmitSprite(out, camera, *item.sprite);
        else
            EmitParticles(out, camera, *item.particles);
    }
}

}  // namespace engine
