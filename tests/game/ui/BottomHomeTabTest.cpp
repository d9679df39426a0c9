/*
 * Taps the bottom tabs in turn and checks that the screen shown and the tab sprite change
 * together. The fixture finds each tab by its scene path, and the views are read through the
 * shared UI object, so a mismatch between scene and code shows up here too.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/HomeView.h"
#include "game/ui/StoreView.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

class BottomHomeTabTest : public testing::ViewsFixture {
protected:
    BottomHomeTab& Tabs() { return *Ui().homeTab; }
};

TEST_F(BottomHomeTabTest, EachTabShowsItsScreenAloneAndMarksItself) {
    LaunchWith([](engine::SettingsStore& s) {
        s.SetInt("Tut1", 1);
        s.SetInt("Tut4", 1);
    });
    struct Case {
        const char* tab;
        // Each row has exactly one true flag. The last row taps Home while Home is already chosen:
        // it must stay shown, not toggle off.
        bool factory, home, store;
    } cases[] = {{"FactoryTab", true, false, false}, {"StoreTab", false, false, true}, {"HomeTab", false, true, false},
                 {"HomeTab", false, true, false}};
    Settle();
    EXPECT_TRUE(Shown(Ui().homeView.get())) << "Home is chosen on the first frame";
    EXPECT_EQ(Tabs().homeTab->sprite, Tabs().tabOn);
    for (const Case& c : cases) {
        Tap(std::string("Canvas/BottomHomeTab/") + c.tab);
        Settle();
        EXPECT_EQ(Shown(Ui().factoryView.get()), c.factory) << c.tab;
        EXPECT_EQ(Shown(Ui().homeView.get()), c.home) << c.tab;
        EXPECT_EQ(Shown(Ui().storeView.get()), c.store) << c.tab;
        EXPECT_EQ(Tabs().factoryTab->sprite, c.factory ? Tabs().tabOn : Tabs().tabOff) << c.tab;
        EXPECT_EQ(Tabs().homeTab->sprite, c.home ? Tabs().tabOn : Tabs().tabOff) << c.tab;
        EXPECT_EQ(Tabs().storeTab->sprite, c.store ? Tabs().tabOn : Tabs().tabOff) << c.tab;
    }
}

}  // namespace
}  // namespace game
