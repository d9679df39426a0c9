#include "game/text/WorldText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Context.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderHub.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

struct WorldTexts {
    // The world texts that are enabled, in the order they were enabled.
    std::vector<WorldText*> listed;
    // Alive while the render hub holds our pass: the pass keeps it, so it expires with the hub.
    std::weak_ptr<int> passToken;
};

std::vector<WorldText*>& Listed() { return engine::Context::Current().Get<WorldTexts>().listed; }
std::weak_ptr<int>& PassToken() { return engine::Context::Current().Get<WorldTexts>().passToken; }

void EnsureRenderPass() {
    if (!PassToken().expired()) return;
    engine::RenderHub* hub = engine::RenderHub::Current();
    if (!hub) return;  // headless without a hub: nothing is drawn anyway
    auto token = std::make_shared<int>(0);
    PassToken() = token;
    hub->AddLayerRenderer(WorldText::kRenderOrder, [token](engine::DrawList& out) {
        if (const engine::Camera* camera = engine::Camera::main()) WorldText::AppendAll(out, *camera);
    });
}

}  // namespace

WorldText::~WorldText() { Unlist(); }

void WorldText::OnEnable() {
    EnsureRenderPass();
    auto& list = Listed();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void WorldText::OnDisable() { Unlist(); }

void WorldText::Unlist() {
    auto& list = Listed();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool WorldText::isDrawn() const {
    if (!isActiveAndEnabled() || text.empty() || !(color.a > 0.f)) return false;
    return transform()->lossyScale().y != 0.f && fontSize > 0.f;
}

void WorldText::AppendAll(engine::DrawList& out, const engine::Camera& camera) {
    const float ppu = camera.pixelsPerUnit();
    for (const WorldText* t : Listed()) {
        if (!t->isDrawn()) continue;
        // Rendered at its size and drawn at its scale, so a label shrinking away is one texture.
        const float full = t->fontSize * ppu;
        const float scale = std::fabs(t->transform()->lossyScale().y);
        const float size = full * scale;
        if (size < 1.f) continue;  // shrunk away
        const engine::Vector2 at = camera.WorldToDrawPoint(t->transform()->position());
        engine::DrawText d;
        d.text = t->text;
        d.font = t->font;
        d.size = full;
        d.scale = scale;
        d.wrap = false;
        d.align = engine::TextAlign::Center;
        d.valign = engine::TextVAlign::Middle;
        // A dark copy just below keeps the label readable over any backdrop.
        const float drop = std::max(1.f, size * 0.06f);
        d.rect = engine::Rect(at.x + drop, at.y + drop, 0.f, 0.f);
        d.color = engine::Color(0.f, 0.f, 0.f, t->color.a * 0.6f);
        out.Add(d);
        d.rect = engine::Rect(at.x, at.y, 0.f, 0.f);
        d.color = t->color;
        out.Add(d);
    }
}

}  // namespace game
