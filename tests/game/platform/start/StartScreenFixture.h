#pragma once
// The program's first scene, the start screen, with the emulated SDKs behind the game's bridges:
// launches on one data folder, taps where a player taps, and the game center's answers.
#include <gtest/gtest.h>

#include <string>

#include "engine/automation/SdkActions.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIQuery.h"
#include "game/platform/start/GameStartAgreement.h"
#include "game/platform/start/StartGameButtonPulse.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"
#include "game/platform/PlatformFixture.h"

namespace sdk::testing {

class StartScreenFixture : public PlatformFixture {
protected:
    void SetUp() override {}

    // A launch of the program on the data folder kept so far.
    void LaunchStart() {
        Launch();
        game::RegisterScenes();
        engine::SceneManager::LoadSceneNow(game::kStartSceneName);
        E().Step();
        agreement = engine::FindObjectOfType<game::GameStartAgreement>(true);
        ASSERT_NE(agreement, nullptr);
        pulse = agreement->StartGameButton->GetComponent<game::StartGameButtonPulse>();
    }

    // A widget by its path from the canvas ("PrivacyPolicyPanel/Panel/CloseButton").
    static engine::GameObject* Widget(const std::string& path) {
        engine::GameObject* go = engine::FindGameObjectByPath("Canvas/" + path);
        return go ? go : engine::FindGameObjectByPath(path);
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Widget(path);
        return go && go->activeInHierarchy();
    }
    // Taps the widget where a player would; fails the test when it cannot be reached.
    void Tap(const std::string& path) {
        engine::GameObject* go = Widget(path);
        ASSERT_NE(go, nullptr) << path;
        const auto check = engine::ui::UIQuery::CheckTap(go);
        ASSERT_TRUE(check.ok()) << path << " " << check.error;
        engine::Input::QueuePointer(check.pointerPoint, true);
        engine::Input::QueuePointer(check.pointerPoint, false);
        E().Step();
    }
    void Key(engine::KeyCode key) {
        engine::Input::QueueKey(key, true);
        E().Step();
        engine::Input::QueueKey(key, false);
        E().Step();
    }

    // The game center's sign-in dialog is up, waiting for the player.
    bool SignInShown() const {
        const sdk::Overlay* top = sdks->overlays().Top();
        return top && top->Kind() == "login";
    }
    // The player answers the sign-in dialog ("login.accept", "login.cancel", "login.fail"); steps
    // until the start screen has taken the answer.
    void AnswerSignIn(const char* action) {
        ASSERT_EQ(engine::SdkActions::Run(action, {}), "");
        ASSERT_TRUE(StepUntil([this] { return !agreement->isLoggingIn(); }, 5)) << "no answer reached the screen";
    }
    static bool ConsentReported() { return game::PeloraJointSdk::State().consentReported; }
    static bool AdsStarted() {
        const auto s = game::PeloraAds::State();
        return s.initStarted || s.sdkReady;
    }
    static std::string SceneName() {
        auto* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    // What is on disk now, read through a store of its own.
    int OnDiskInt(std::string_view key) const {
        return engine::SettingsStore(dir_->Path() / engine::SettingsStore::kFileName).GetInt(key, 0);
    }
    // A value as an earlier launch left it on disk.
    void StoreBeforeLaunch(std::string_view key, int value) {
        if (!dir_) dir_ = std::make_unique<engine::testing::TempDir>();
        engine::SettingsStore disk(dir_->Path() / engine::SettingsStore::kFileName);
        disk.SetInt(key, value);
        disk.Flush();
    }

    static constexpr const char* kAgreeInPanel = "PrivacyPolicyPanel/Panel/Body/ContentPanel/TYButton";
    static constexpr const char* kClosePanel = "PrivacyPolicyPanel/Panel/CloseButton";
    static constexpr const char* kStart = "StartGameButton";
    static constexpr const char* kToggle = "PrivacyToggleArea/PrivacyToggle";
    static constexpr const char* kPopupAgree = "WarningPopup/Panel/Body/AgreeButton";
    static constexpr const char* kPopupDisagree = "WarningPopup/Panel/Body/DisagreeButton";

    game::GameStartAgreement* agreement = nullptr;
    game::StartGameButtonPulse* pulse = nullptr;
};

}  // namespace sdk::testing
