// The battle screen as a player sees it: everything on the screen, nothing on top of another
// control, buttons big enough for a thumb, text big enough to read, and no key shown as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/math/Rect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPass.h"
#include "engine/ui/UIQuery.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/NotifyView.h"
#include "game/ui/UiFixture.h"
#include "game/ui/UpgradeItem.h"

namespace game {
namespace {

using engine::Rect;

// Starts each test in a running battle with the upgrade sets unlocked and the coin offer showing,
// so the checks meet a full screen.
class BattleScreenLayoutTest : public testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Set after the base SetUp, because gm is used here, and before GoBattle, because the
        // board picks its rows by these levels when a tab opens.
        gm->turretUnlockAtkLevel = gm->turretUnlockHpLevel = gm->turretUnlockResourceLevel =
            gm->turretUnlockAlliesLevel = 99;
        Ui().homeView->GoBattle();
        Seconds(0.25);
        Ui().gameView->coinX4Random->SetActive(true);  // the offer shown too
        Frames(1);
    }
    static Rect On(const char* path) {
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The
        // empty rectangle lets the caller go on after the failure.
        const engine::GameObject* go = engine::FindGameObjectByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? engine::ui::RectTransform::Of(const_cast<engine::GameObject*>(go))->drawRect() : Rect();
    }
    // Every element below `root` that shows, with its rectangle on the screen.
    template <class F>
    static void ForEachShown(const engine::GameObject* root, F&& f) {
        for (const engine::Transform* child : root->transform()->children()) {
            const engine::GameObject* go = child->gameObject();
            // A hidden element is skipped together with everything below it. The root itself is
            // not passed to f.
            if (!engine::ui::UIQuery::StateOf(go).visible) continue;
            f(go);
            ForEachShown(go, f);
        }
    }
};

TEST_F(BattleScreenLayoutTest, EveryControlIsOnTheScreenAndNoneLiesOverAnother) {
    const char* controls[] = {
        "Canvas/GameView/GoldBarCounter", "Canvas/GameView/GoldCounter",  "Canvas/GameView/GemCounter",
        "Canvas/GameView/CrystalCounter", "Canvas/GameView/SettingBtn",   "Canvas/GameView/HitPoints",
        "Canvas/GameView/Revives",      "Canvas/GameView/RefillTimer",    "Canvas/GameView/SpeedBtn",
        "Canvas/GameView/WaveBanner",   "Canvas/GameView/WaveProgress",   "Canvas/GameView/CoinX4Offer",
        "Canvas/GameView/MainBoard",
    };
    // A control may touch the border, but one at x 700 with a width of 40 ends at 740 and fails.
    const Rect screen(0.f, 0.f, 720.f, 1280.f);
    for (const char* a : controls) {
        const Rect r = On(a);
        EXPECT_TRUE(r.x >= screen.x && r.y >= screen.y && r.XMax() <= screen.XMax() && r.YMax() <= screen.YMax()) << a;
        for (const char* b : controls) {
            // Comparing the names takes each pair once and never a control with itself: 13
            // controls give 78 pairs. One side has to be a std::string, or the two pointers would
            // be compared instead of the text.
            if (std::string(a) < b) {
                EXPECT_FALSE(r.Overlaps(On(b))) << a << " and " << b;
            }
        }
    }

    // Inside the board: the summary bar, the page and the tabs one below the other.
    const char* board[] = {"Canvas/GameView/MainBoard/AttackStat", "Canvas/GameView/MainBoard/AttackPage",
                           "Canvas/GameView/MainBoard/AttackTab"};
    // These three lie inside MainBoard and would overlap it in the list above, so they are
    // compared only with each other.
    for (const char* a : board)
        for (const char* b : board) {
            if (std::string(a) < b) {
                EXPECT_FALSE(On(a).Overlaps(On(b))) << a << " and " << b;
            }
        }
}

TEST_F(BattleScreenLayoutTest, ButtonsAreThumbSizedAndTextReadsWithoutEffort) {
    int buttons = 0, texts = 0;
    const engine::GameObject* screen = Ui().gameView->gameObject();
    const Rect page = On("Canvas/GameView/MainBoard/AttackPage");
    ForEachShown(screen, [&](const engine::GameObject* go) {
        const Rect r = engine::ui::RectTransform::Of(const_cast<engine::GameObject*>(go))->drawRect();
        if (go->GetComponent<engine::ui::Button>()) {
            ++buttons;
            EXPECT_GE(r.height, 88.f) << engine::ui::UIQuery::PathOf(go);
        }
        if (const auto* text = go->GetComponent<engine::ui::Text>(); text && !text->text.empty()) {
            ++texts;
            EXPECT_GE(text->fontSize, 24.f) << engine::ui::UIQuery::PathOf(go);
        }
        // A row of the list may run below the page, which clips it; nothing else leaves the screen.
        const engine::Transform* parent = go->transform()->parent();
        // The search starts at the parent, so the object that carries the ScrollRect is not in its
        // own list and must fit the screen, while what lies below it is in the list.
        const bool inList = parent && parent->gameObject()->GetComponentInParent<engine::ui::ScrollRect>();
        if (!inList) {
            // The top edge allows 12 units of overhang; the other three sides allow none.
            EXPECT_TRUE(r.x >= 0.f && r.y >= -12.f && r.XMax() <= 720.f && r.YMax() <= 1280.f)
                << engine::ui::UIQuery::PathOf(go);
        } else if (go->GetComponent<UpgradeItem>()) {
            EXPECT_TRUE(r.x >= page.x && r.XMax() <= page.XMax()) << engine::ui::UIQuery::PathOf(go);
        }
    });
    // The lower bounds keep a walk that found next to nothing from passing.
    EXPECT_GT(buttons, 10);
    EXPECT_GT(texts, 30);
}

TEST_F(BattleScreenLayoutTest, NoKeyIsEverShownAsText) {
    // Created after SetUp, so it holds only the lines logged from here on.
    engine::LogCapture log;
    // A tab's rows are built when it first opens, so each tab has to be opened for its texts to be
    // looked up. The attack tab comes last and is the open one when its first row is used below.
    for (const char* tab : {"DefenseTab", "ResourceTab", "AlliesTab", "AttackTab"})
        Tap(std::string("Canvas/GameView/MainBoard/") + tab);
    Tap("Canvas/GameView/SettingBtn");
    Seconds(0.25);
    Ui().gameView->mainBoard->VisibleRows(MainBoard::Tab::ATK)[0]->ShowLackGoldAlert();
    Ui().UpdateLang();
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("showing the key"), std::string::npos) << line;
}

}  // namespace
}  // namespace game
