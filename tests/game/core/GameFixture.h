#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/StandardSystems.h"
#include "engine/io/TempDir.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScene.h"

namespace game::testing {

// Launches of the game on one data folder: each launch opens the real settings store in the
// folder, builds the battle scene "Game" and runs its first frame; Close() quits as a device
// closes the game (quit hooks, then the flush).
class GameFixture : public ::testing::Test {
protected:
    void TearDown() override { Close(); }

    void Launch() {
        Build();
        engine_->Step();
        gm = GameManager::instance;
        ASSERT_NE(gm, nullptr) << "the scene has no game manager";
    }

    // A launch up to the moment `scene` has been built: its first frame has not run yet.
    void Build(const std::string& scene = kGameSceneName) {
        Close();
        store_ = engine::SettingsStore::OpenInDir(dir_.Path());
        engine::PlayerPrefs::Use(store_.get());
        engine_ = std::make_unique<engine::Engine>();
        InstallSystems(*engine_);
        RegisterScenes();
        engine::SceneManager::LoadSceneNow(scene);
        gm = GameManager::instance;
    }

    void Close() {
        if (engine_) {
            if (!engine_->quitRequested()) {
                engine_->RequestQuit();
                engine_->Step();
            }
            engine_.reset();
        }
        gm = nullptr;
        store_.reset();
    }

    // Back to a fresh installation: nothing saved.
    void Uninstall() {
        Close();
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) std::filesystem::remove_all(entry);
    }

    // The frame systems the application installs.
    static void InstallSystems(engine::Engine& e) { engine::InstallStandardSystems(e); }

    // What is on disk now, read through a store of its own.
    std::unique_ptr<engine::SettingsStore> OnDisk() const {
        return std::make_unique<engine::SettingsStore>(dir_ / engine::SettingsStore::kFileName);
    }

    engine::Engine& E() { return *engine_; }
    void Frames(int n) { engine_->StepFrames(n); }

    engine::testing::TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    GameManager* gm = nullptr;
};

}  // namespace game::testing
