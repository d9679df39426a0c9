#pragma once

#include <gtest/gtest.h>

#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/ui/UiFixture.h"

namespace game::testing {

// The views' fixture, with a player's earlier runs and a crash at hand.
class ViewsFixture : public UiFixture {
protected:
    // Long enough for any fade of the views to have completed.
    void Settle() { Seconds(0.6); }

    // Launches again with `setup` applied to what is stored first, as earlier runs left it.
    template <class Setup>
    void LaunchWith(Setup setup) {
        Close();
        {
            auto disk = OnDisk();
            setup(*disk);
        }
        Launch();
    }
    // The process dies: no quit hooks, no quit-time save; what the store holds is what is left.
    void Crash() {
        engine_.reset();
        gm = nullptr;
        engine::PlayerPrefs::Use(nullptr);
        store_.reset();
    }
};

}  // namespace game::testing
