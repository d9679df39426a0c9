/*
 * Numbers each renderer at construction, keeps it in the registry while enabled, and answers size
 * queries by looking its sprite up by name on each call.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Context.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace render_detail {
namespace {
struct CreationSerials {
    uint64_t last = 0;
};
}  // namespace

uint64_t NextCreationSerial() { return ++Context::Current().Get<CreationSerials>().last; }
}  // namespace render_detail

using Registry = render_detail::Registry<SpriteRenderer>;

SpriteRenderer::SpriteRenderer() : serial_(render_detail::NextCreationSerial()) {}
SpriteRenderer::~SpriteRenderer() { Registry::Remove(this, slot_); }

void SpriteRenderer::OnEnable() { Registry::Add(this, slot_); }
void SpriteRenderer::OnDisable() { Registry::Remove(this, slot_); }

const Sprite* SpriteRenderer::spriteAsset() const {
    if (sprite.empty()) return nullptr;
    // The pointer dies when the sprite is replaced or trimmed, so fetch it again instead of
    // storing it.
    return &SpriteLibrary::Shared().Get(sprite);
}

Vector2 SpriteRenderer::size() const {
    const Sprite* s = spriteAsset();
    if (!s) return {};
    const Vector3 scale = transform()->lossyScale();
    const Vector2 base = s->worldSize();
    // The absolute value keeps mirrored sprites positive: 200 pixels at 100 per unit, scaled by
    // -1.5, gives 3 units.
    return {base.x * std::fabs(scale.x * pose.scale.x), base.y * std::fabs(scale.y * pose.scale.y)};
}

bool SpriteRenderer::isDrawn() const {
    // An unknown name still passes, as only emptiness is tested here.
    return visible && !sprite.empty() && color.a > 0.f && isActiveAndEnabled() &&
           !gameObject()->IsDestroying();
}

}  // namespace engine
