// The revive offer and the result open a second after the turret falls, and only while the
// battle that fell is still the one on screen.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "game/combat/TurretController.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/UiFixture.h"

namespace game {
namespace {

class DefeatViewsTest : public testing::UiFixture {
protected:
    void Fall() {
        // Ten times the full health makes one hit fatal whatever health is left.
        gm->turretController->Damage(gm->turretController->HPMax * 10.f);
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
    }
    // A view whose tween is still running already counts as opening, so the tests need not wait
    // for the animation to finish.
    bool Opening(const BaseView* view) { return engine::Tweens::IsTweening(view) || Shown(view); }
};

TEST_F(DefeatViewsTest, TheViewOpensOnlyOverTheBattleThatFell) {
    const struct {
        const char* meanwhile;
        // Picks the view that is due: with 1 the revive offer is expected, with 0 the result.
        int revives;
        void (*act)(GameManager&);
        bool opens;
    } cases[] = {
        {"nothing", 1, [](GameManager&) {}, true},
        {"nothing", 0, [](GameManager&) {}, true},
        {"went home", 1, [](GameManager& gm) { gm.BackToHome(); }, false},
        {"went home", 0, [](GameManager& gm) { gm.BackToHome(); }, false},
        {"started a new battle", 1, [](GameManager& gm) { gm.InitGame(); }, false},
        {"revived", 1, [](GameManager& gm) { gm.Retrive(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.meanwhile) + (c.revives ? ", revives left" : ", no revive left"));
        Launch();
        Ui().homeView->GoBattle();
        Seconds(0.3);
        gm->remainRetrive = c.revives;
        Fall();
        // The action comes 0.5 seconds after the fall, inside the one second delay. The check
        // comes at 1.1 seconds, just after the view would have opened.
        Seconds(0.5);
        c.act(*gm);
        Seconds(0.6);
        const BaseView* view = c.revives ? static_cast<const BaseView*>(Ui().retriveView.get()) : Ui().resultView.get();
        EXPECT_EQ(Opening(view), c.opens);
    }
}

TEST_F(DefeatViewsTest, AFallInTheNextBattleOpensItsViewOnce) {
    Ui().homeView->GoBattle();
    Seconds(0.3);
    gm->remainRetrive = 0;
    Fall();
    Seconds(0.5);
    gm->InitGame();
    Fall();
    // Counted from the first fall, the second comes at 0.5. At 1.1 only the first delay has run
    // out; at 1.6 the second has too.
    Seconds(0.6);
    EXPECT_FALSE(Opening(Ui().resultView.get())) << "the first fall's second is over, the second's is not";
    Seconds(0.5);
    EXPECT_TRUE(Opening(Ui().resultView.get()));
}

}  // namespace
}  // namespace game
