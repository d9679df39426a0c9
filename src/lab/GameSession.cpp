#include "lab/GameSession.h"

#include "engine/StandardSystems.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderHub.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIRenderSystem.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScene.h"

namespace lab {

GameSession::GameSession(std::uint32_t seed, const std::filesystem::path& assets, Frame frame)
    : log_(engine::LogCapture::ThisThread{engine::Debug::kRecentCapacity}),
      store_(std::make_unique<engine::SettingsStore>()) {
    engine::Application::Settings& app = engine::Application::Configure();
    app.headless = true;
    app.debugBuild = false;
    app.streamingAssets = assets.string();
    engine::PlayerPrefs::Use(store_.get());

    engine::Engine::Options options;
    options.seed = seed;
    options.seedGiven = true;
    engine_ = std::make_unique<engine::Engine>(options);
    engine::ui::Selectable::ShowTransitions(frame == Frame::FULL);
    if (frame == Frame::FULL) {
        engine::InstallStandardSystems(*engine_);
    } else {
        // InstallStandardSystems without the UI event system, whose render hook lays out the
        // whole interface every frame for the pointer, and without the buttons' colour
        // transitions (above), which nobody sees.
        engine_->AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine_->AddSystem(std::make_unique<engine::TweenSystem>());
        engine_->AddSystem(std::make_unique<engine::RenderHub>());
        engine_->AddSystem(std::make_unique<engine::ui::UIRenderSystem>());
    }
    game::RegisterScenes();
    engine::SceneManager::LoadSceneNow(game::kGameSceneName);
    Step();
    gm_ = game::GameManager::instance;
    if (engine_->quitRequested() || !gm_) error_ = "the battle scene did not start: " + LastErrorLine();
}

std::string GameSession::LastErrorLine() const {
    // The line that says why, not the last one: a failing game often logs on after its error.
    const auto lines = log_.Lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->starts_with("[error] ") || it->starts_with("[exception] ")) return *it;
    return lines.empty() ? "the game logged nothing" : lines.back();
}

bool GameSession::quit() const { return engine_->quitRequested(); }

// The engine's settings (the store in use, the transitions) go with it.
GameSession::~GameSession() { engine_.reset(); }

void GameSession::Step() {
    engine_->Step();
    ++frames_;
}

}  // namespace lab
