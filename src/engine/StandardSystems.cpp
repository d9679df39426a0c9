/*
 * Adds the physics, tween, render and UI systems to an engine, skipping those it already has.
 */
#include "engine/StandardSystems.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderHub.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderSystem.h"

namespace engine {

void InstallStandardSystems(Engine& engine) {
    // Each lookup keeps a system the caller added earlier and lets this function run again without
    // adding duplicates.
    if (!engine.GetSystem<PhysicsWorld>()) engine.AddSystem(std::make_unique<PhysicsWorld>());
    if (!engine.GetSystem<TweenSystem>()) engine.AddSystem(std::make_unique<TweenSystem>());
    if (!engine.GetSystem<RenderHub>()) engine.AddSystem(std::make_unique<RenderHub>());
    if (!engine.GetSystem<ui::EventSystem>()) engine.AddSystem(std::make_unique<ui::EventSystem>());
    if (!engine.GetSystem<ui::UIRenderSystem>()) engine.AddSystem(std::make_unique<ui::UIRenderSystem>());
}

}  // namespace engine
