/*
 * Switches scenes through SceneManager, whose registered functions create a scene's objects when
 * it is loaded. Covers immediate, frame-end and background loads, and names that were never
 * registered.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

TEST(SceneLoading, LoadReplacesTheSceneButKeepsObjectsMarkedToStay) {
    Engine e;
    SceneManager::RegisterScene("Start", [](Scene&) { CreateGameObject("StartOnly"); });
    SceneManager::RegisterScene("Game", [](Scene&) { CreateGameObject("GameRoot"); });
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoaded([&](Scene& s) { loaded.push_back(s.name()); });

    SceneManager::LoadSceneNow("Start");
    GameObject* keeper = CreateGameObject("Keeper");
    CreateGameObject("KeeperChild", keeper->transform());
    // Marking the root is enough: its child is still found under it after the switch.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> startOnly = FindGameObjectByPath("StartOnly");
    ASSERT_TRUE(startOnly);

    SceneManager::LoadScene("Game");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");  // switches at the frame's end
    e.Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_FALSE(startOnly);
    EXPECT_NE(FindGameObjectByPath("Keeper/KeeperChild"), nullptr);
    EXPECT_NE(FindGameObjectByPath("GameRoot"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Game"}));
}

TEST(SceneLoading, BackgroundLoadHoldsActivationUntilAllowed) {
    Engine e;
    SceneManager::RegisterScene("Game", [](Scene&) { CreateGameObject("GameRoot"); });
    auto op = SceneManager::LoadSceneAsync("Game");
    // Set before the first step, so no frame gets the chance to activate the scene.
    op->allowSceneActivation = false;
    e.StepFrames(10);
    // While activation is held, progress rests at 0.9 and the scene's objects don't exist yet.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(FindGameObjectByPath("GameRoot"), nullptr);
    op->allowSceneActivation = true;
    e.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_NE(FindGameObjectByPath("GameRoot"), nullptr);
}

TEST(SceneLoading, UnknownSceneIsAnErrorNotACrash) {
    Engine e;
    SceneManager::LoadScene("Nowhere");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // The operation for an unknown name comes back already done, so code waiting on it won't wait
    // forever.
    EXPECT_TRUE(op->isDone());
    e.Step();
    // Neither failed load replaced the scene the engine started with.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled");
}
