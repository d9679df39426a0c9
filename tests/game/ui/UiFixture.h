#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/NullHapticsBackend.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "engine/ui/UIQuery.h"
#include "game/core/GameFixture.h"
#include "game/ui/BaseView.h"
#include "game/ui/UIManager.h"

namespace game::testing {

// The battle scene with its views, heard through a recording audio backend and felt through a
// recording haptics backend; taps go through the event system as a finger's would.
class UiFixture : public GameFixture {
protected:
    void SetUp() override {
        engine::Time::SetTimeScale(1.f);
        audio = static_cast<engine::NullAudioBackend*>(
            engine::AudioBackend::Install(std::make_unique<engine::NullAudioBackend>()));
        haptics = static_cast<engine::NullHapticsBackend*>(
            engine::Haptics::Install(std::make_unique<engine::NullHapticsBackend>()));
        Launch();
        Seconds(0.3);  // the start-up fades
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::AudioBackend::Install(nullptr);
        engine::Haptics::Install(nullptr);
        engine::Time::SetTimeScale(1.f);
    }

    UIManager& Ui() { return *gm->uiManager; }
    // Frames covering `seconds` of real time.
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6))); }
    static bool Shown(const BaseView* view) {
        const auto& g = *view->canvasGroup;
        return g.alpha == 1.f && g.interactable && g.blocksRaycasts;
    }
    static bool Hidden(const BaseView* view) {
        const auto& g = *view->canvasGroup;
        return g.alpha == 0.f && !g.interactable && !g.blocksRaycasts;
    }

    // A finger's tap at the element's centre: pressed one frame, released the next. Fails the
    // test when the tap would not reach it (hidden, covered, not interactable).
    void Tap(const engine::GameObject* element) {
        ASSERT_NE(element, nullptr);
        const engine::ui::UIQuery::TapCheck check = engine::ui::UIQuery::CheckTap(element);
        ASSERT_TRUE(check.ok()) << engine::ui::UIQuery::PathOf(element) << " " << check.error;
        engine::Input::QueuePointer(check.pointerPoint, true);
        Frames(1);
        engine::Input::QueuePointer(check.pointerPoint, false);
        Frames(1);
    }
    void Tap(const std::string& path) {
        engine::GameObject* element = engine::FindGameObjectByPath(path);
        ASSERT_NE(element, nullptr) << "no object at " << path;
        Tap(element);
    }

    engine::NullAudioBackend* audio = nullptr;
    engine::NullHapticsBackend* haptics = nullptr;
};

}  // namespace game::testing
