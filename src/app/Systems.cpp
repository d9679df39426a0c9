#include "app/Systems.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderHub.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderSystem.h"

namespace app {

void InstallSystems(engine::Engine& engine) {
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    // Builds draw lists only while a backend asks for frames (the window, a screenshot).
    engine.AddSystem(std::make_unique<engine::RenderHub>());
    engine.AddSystem(std::make_unique<engine::ui::EventSystem>());
    engine.AddSystem(std::make_unique<engine::ui::UIRenderSystem>());
}

}  // namespace app
