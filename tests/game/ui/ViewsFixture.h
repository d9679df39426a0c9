#pragma once

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "game/core/GameFixture.h"
#include "game/ui/BaseView.h"
#include "game/ui/UIManager.h"

namespace game::testing {

// The battle scene launched on a data folder, with the home loop's views at hand.
class ViewsFixture : public GameFixture {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        GameFixture::TearDown();
    }

    // The process dies: no quit hooks, no quit-time save; what the store holds is what is left.
    void Crash() {
        engine_.reset();
        gm = nullptr;
        engine::PlayerPrefs::Use(nullptr);
        store_.reset();
    }

    UIManager& Ui() const { return *gm->uiManager; }
    // Seconds of play at the current game speed (headless: whole frames of 1/60 s of real time).
    void Seconds(double seconds) { E().StepSeconds(seconds / engine::Time::timeScale()); }
    // Long enough for any fade of the views to have completed.
    void Settle() { Seconds(0.6); }

    static bool Shown(const BaseView* view) {
        return view->canvasGroup->alpha == 1.f && view->canvasGroup->interactable && view->canvasGroup->blocksRaycasts;
    }
    static bool Hidden(const BaseView* view) {
        return view->canvasGroup->alpha == 0.f && !view->canvasGroup->interactable && !view->canvasGroup->blocksRaycasts;
    }
    // Launches with `values` stored first (as a player's earlier runs left them).
    template <class Setup>
    void LaunchWith(Setup setup) {
        Close();
        {
            auto disk = OnDisk();
            setup(*disk);
        }
        Launch();
    }
};

}  // namespace game::testing
