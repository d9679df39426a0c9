// The screens around the battle as a player sees them: home with its countdowns, the turret card,
// the factory, the store, the chest, the settings, the revive offer and the resul On each one
// everything lies inside the screen's margin, every button is big enough for a thumb, every text
// is big enough to read and fits its box, and no key is shown as tex
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <string>

#include "engine/log/LogCapture.h"
#include "engine/math/Rect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIQuery.h"
#include "game/core/GameManager.h"
#include "game/ui/SettingView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/RewardView.h"
#include "game/ui/StoreView.h"
#include "game/ui/TWUpView.h"
#include "game/ui/ViewsFixture.h"
#include "game/waves/EnemyGenerator.h"

namespace game {
namespace {

using engine::Rect;
using engine::ui::RectTransform;

constexpr float kMargin = 16.f;  // nothing but the screen's own backgrounds comes closer to an edge

class HomeLoopLayoutTest : public testing::ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        WellIntoTheGame();
    }
    // A player well into the game: every set unlocked, money for everything.
    void WellIntoTheGame() {
        gm->turretUnlockAtkLevel = gm->turretUnlockHpLevel = gm->turretUnlockResourceLevel =
            gm->turretUnlockAlliesLevel = 1;
        gm->currentGold = 123456;
        gm->currentGem = 999;
    }

    // The battle is lost with revives left: the revive offer opens.
    void OpenReviveOffer() {
        gm->InitGame();
        gm->enemyGenerator->StopAllCoroutines();
        gm->currentState = GAME_STATE::GAME_OVER;
        Ui().retriveView->InitView();
        Ui().retriveView->ShowView();
    }

    static Rect RectOf(const engine::GameObject* go) {
        return RectTransform::Of(const_cast<engine::GameObject*>(go))->drawRect();
    }
    static std::string PathOf(const engine::GameObject* go) { return engine::ui::UIQuery::PathOf(go); }

    // Every element below `root` that shows.
    static void ForEachShown(const engine::GameObject* root, const std::function<void(const engine::GameObject*)>& f) {
        for (const engine::Transform* child : root->transform()->children()) {
            const engine::GameObject* go = child->gameObject();
            if (!engine::ui::UIQuery::StateOf(go).visible) continue;
            f(go);
            ForEachShown(go, f);
        }
    }

    // The rules a screen keeps. Full-screen backdrops (as wide as the screen) may reach the edges.
    void ExpectPlayable(const engine::GameObject* root) {
        ASSERT_NE(root, nullptr);
        int controls = 0;
        ForEachShown(root, [&](const engine::GameObject* go) {
            const Rect r = RectOf(go);
            const bool backdrop = r.width >= 720.f;
            const engine::Transform* parent = go->transform()->parent();
            const bool inList = parent && parent->gameObject()->GetComponentInParent<engine::ui::ScrollRect>();
            if (!backdrop && !inList && r.width > 0.f && r.height > 0.f) {
                EXPECT_TRUE(r.x >= kMargin - 12.f && r.y >= 0.f && r.XMax() <= 720.f - kMargin + 12.f &&
                            r.YMax() <= 1280.f)
                    << PathOf(go) << " [" << r.x << "," << r.y << "," << r.width << "," << r.height << "]";
            }
            const auto* slider = go->GetComponent<engine::ui::Slider>();
            if (go->GetComponent<engine::ui::Button>() || (slider && slider->interactable)) {
                ++controls;
                EXPECT_GE(r.height, 88.f) << PathOf(go);
            }
            if (const auto* text = go->GetComponent<engine::ui::Text>(); text && !text->text.empty()) {
                EXPECT_GE(text->fontSize, 24.f) << PathOf(go);
                if (!text->enableWordWrapping && text->text.find('\n') == std::string::npos) {
                    const float width = engine::ui::MeasureTextLine(text->text, text->font, text->fontSize).x;
                    EXPECT_LE(width, r.width + 1.f) << PathOf(go) << " \"" << text->text << "\" is cut off";
                }
            }
        });
        EXPECT_GT(controls, 0);
    }
};

TEST_F(HomeLoopLayoutTest, EveryScreenAroundTheBattleKeepsToTheScreenAndReads) {
    engine::LogCapture log;
    const struct {
        const char* screen;
        const char* root;
        std::function<void()> open;
    } cases[] = {
        {"home, boost running, idle bar full", "Canvas/HomeView",
         [this] {
             Tap("Canvas/HomeView/BoostButton");
             for (int i = 0; i < 3; ++i) Tap("Canvas/HomeView/BoostButton");  // 20 minutes
         }},
        {"turret card", "Canvas/TWUpView", [this] { Tap("Canvas/HomeView/TurretButton"); }},
        {"tab bar", "Canvas/BottomHomeTab", [] {}},
        {"factory, attack", "Canvas/FactoryView", [this] { Tap("Canvas/BottomHomeTab/FactoryTab"); }},
        {"factory, defence", "Canvas/FactoryView",
         [this] {
             Tap("Canvas/BottomHomeTab/FactoryTab");
             Settle();
             Ui().factoryView->ClickDefenseTab();
         }},
        {"factory, allies", "Canvas/FactoryView",
         [this] {
             Tap("Canvas/BottomHomeTab/FactoryTab");
             Settle();
             Ui().factoryView->ClickAlliesTab();
         }},
        {"store", "Canvas/StoreView", [this] { Tap("Canvas/BottomHomeTab/StoreTab"); }},
        {"settings", "Canvas/SettingView",
         [this] {
             Tap("Canvas/HomeView/BattleButton");
             Settle();
             Tap("Canvas/GameView/SettingBtn");
         }},
        {"revive offer", "Canvas/RetriveView",
         [this] { OpenReviveOffer(); }},
        {"result", "Canvas/ResultView",
         [this] {
             gm->InitGame();
             gm->enemyGenerator->StopAllCoroutines();
             gm->goldInGame = 987654;
             gm->currentState = GAME_STATE::GAME_OVER;
             Ui().resultView->ShowView();
         }},
        // Last: the chest waits for its claim, also over the next launch.
        {"lucky chest", "Canvas/RewardView",
         [this] {
             Tap("Canvas/BottomHomeTab/StoreTab");
             Settle();
             Tap("Canvas/StoreView/LuckyChest/OpenChestButton");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        LaunchWith([](engine::SettingsStore& s) {
            for (const char* step : {"Tut1", "Tut2", "Tut3", "Tut4"}) s.SetInt(step, 1);
            s.SetFloat("ClaimTimer", 1800.f);  // the idle bar full
        });
        Seconds(0.3);
        WellIntoTheGame();
        c.open();
        Settle();
        ExpectPlayable(engine::FindGameObjectByPath(c.root));
    }
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("showing the key"), std::string::npos) << line;
}

// A shortage notice stays a second over the screen that raised it: the revive offer, the battle's
// board (the four-times offer up too), the factory's tabs and the store. It covers none of their
// buttons, and a tap where it lies reaches what is beneath.
TEST_F(HomeLoopLayoutTest, AShortageNoticeCoversNoButtonAndTakesNoTap) {
    const struct {
        const char* screen;
        std::vector<const char*> roots;
        std::function<void()> open;
    } cases[] = {
        {"revive offer", {"Canvas/RetriveView"},
         [this] { OpenReviveOffer(); }},
        {"battle board", {"Canvas/GameView"},
         [this] {
             Tap("Canvas/HomeView/BattleButton");
             Settle();
             gm->enemyGenerator->StopAllCoroutines();
             Ui().gameView->coinX4Random->SetActive(true);
         }},
        {"factory, attack", {"Canvas/FactoryView", "Canvas/BottomHomeTab"},
         [this] { Tap("Canvas/BottomHomeTab/FactoryTab"); }},
        {"factory, resource", {"Canvas/FactoryView", "Canvas/BottomHomeTab"},
         [this] {
             Tap("Canvas/BottomHomeTab/FactoryTab");
             Settle();
             Ui().factoryView->ClickResourceTab();
         }},
        {"store", {"Canvas/StoreView", "Canvas/BottomHomeTab"}, [this] { Tap("Canvas/BottomHomeTab/StoreTab"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        LaunchWith([](engine::SettingsStore& s) {
            for (const char* step : {"Tut1", "Tut2", "Tut3", "Tut4"}) s.SetInt(step, 1);
        });
        Seconds(0.3);
        WellIntoTheGame();
        c.open();
        Settle();
        NotifyView& notice = *Ui().notiView;
        notice.InitContent("!");
        notice.ShowView();
        Seconds(0.3);
        ASSERT_TRUE(engine::ui::UIQuery::StateOf(notice.gameObject()).visible);
        const engine::GameObject* pill = engine::FindGameObjectByPath("Canvas/NotifyView/Notice");
        ASSERT_NE(pill, nullptr);
        const Rect over = RectOf(pill);

        int buttons = 0;
        for (const char* root : c.roots)
            ForEachShown(engine::FindGameObjectByPath(root), [&](const engine::GameObject* go) {
                if (!go->GetComponent<engine::ui::Button>()) return;
                ++buttons;
                EXPECT_FALSE(RectOf(go).Overlaps(over)) << PathOf(go) << " lies under the notice";
            });
        EXPECT_GT(buttons, 1);

        engine::Vector2 point, draw;
        ASSERT_TRUE(engine::ui::UIQuery::CenterOf(pill, point, draw));
        const engine::GameObject* hit = engine::ui::UIQuery::TopMostHit(point);
        EXPECT_TRUE(!hit || !hit->transform()->IsChildOf(notice.transform()))
            << "a tap on the notice is taken by " << PathOf(hit);
    }
}

}  // namespace
}  // namespace game
