// The in-battle upgrade board: rows built once per tab, shown by the unlocked sets in their order,
// the tabs, the summary bar, the language refresh, and a UI that lays nothing out while it stands.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "game/combat/TurretController.h"
#include "game/progression/DataManager.h"
#include "game/records/ConfigManager.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/MainBoard.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/widgets/ScrollHint.h"
#include "game/ui/UiFixture.h"

namespace game {
namespace {

using Tab = MainBoard::Tab;

class BoardTest : public testing::UiFixture {
protected:
    MainBoard& Board() { return *Ui().gameView->mainBoard; }
    void StartBattle() {
        Ui().homeView->GoBattle();
        Seconds(0.25);
    }
    // Gives the names of the row objects, which are the nameIDs of their upgrades, in the order
    // the board shows them.
    std::vector<std::string> Visible(Tab tab) {
        std::vector<std::string> names;
        for (const UpgradeItem* row : Board().VisibleRows(tab)) names.push_back(row->gameObject()->name);
        return names;
    }
};

TEST_F(BoardTest, EachTabBuildsOneRowPerUpgradeOnceAndShowsTheUnlockedSetsInTheirOrder) {
    StartBattle();
    const auto& attack = Board().Rows(Tab::ATK);
    ASSERT_EQ(attack.size(), gm->dataManager->turretAttackUpgradeData.size());
    EXPECT_EQ(attack[0].get(), Board().itemAttackObject.get()) << "the template row is row 0";
    for (std::size_t i = 0; i < attack.size(); ++i) {
        EXPECT_EQ(attack[i]->itemID, static_cast<int>(i));
        EXPECT_EQ(attack[i]->gameObject()->name, gm->dataManager->turretAttackUpgradeData[i].nameID);
    }
    EXPECT_TRUE(Board().Rows(Tab::SATELLITE).empty()) << "a tab's rows wait for the tab to open";
    EXPECT_EQ(Visible(Tab::ATK), (std::vector<std::string>{"ATK", "ATK_RANGE", "ATK_SPEED"}));

    // Sets unlock in the factory; the board shows them from the next opening, in set order (the
    // slow set comes before rows listed earlier in the catalogue).
    gm->turretUnlockAtkLevel = 2;
    // The address tells a kept row from a rebuilt one, which would have the same name.
    const UpgradeItem* first = attack[0].get();
    Tap("Canvas/GameView/MainBoard/DefenseTab");
    Tap("Canvas/GameView/MainBoard/AttackTab");
    EXPECT_EQ(Board().Rows(Tab::ATK)[0].get(), first) << "rows are not built again";
    EXPECT_EQ(Visible(Tab::ATK),
              (std::vector<std::string>{"ATK", "ATK_RANGE", "ATK_SPEED", "CRIT_CHANCE", "SLOW_CHANCE"}));
    // Rows() holds the locked rows too, so a row missing from Visible() can still be found here.
    for (const auto& row : Board().Rows(Tab::ATK))
        if (row->gameObject()->name == "STUN_CHANCE") {
            EXPECT_FALSE(row->gameObject()->activeSelf());
            EXPECT_EQ(row->transform()->parent(), nullptr) << "a locked row is out of the list";
        }

    gm->turretUnlockAlliesLevel = 99;  // past the last set: every set
    Tap("Canvas/GameView/MainBoard/AlliesTab");
    EXPECT_EQ(Visible(Tab::SATELLITE), (std::vector<std::string>{"SATELLITE_DAMAGE", "SATELLITE_STUN_TIME", "SATELLITE_COUNT"}));
}

TEST_F(BoardTest, ATabShowsItsPageAndLookWithAClickAndScrollsBackToTheTop) {
    gm->turretUnlockAtkLevel = 9;
    StartBattle();
    // Starting the battle plays clicks of its own, so the count begins here.
    const int clicks = audio->PlayCount("click");
    Tap("Canvas/GameView/MainBoard/ResourceTab");
    EXPECT_EQ(audio->PlayCount("click"), clicks + 1);
    EXPECT_EQ(Board().selectedTab(), Tab::COIN);
    EXPECT_TRUE(Board().resourceTabOn->activeSelf());
    EXPECT_FALSE(Board().resourceTabOff->activeSelf());
    EXPECT_FALSE(Board().atkTabOn->activeSelf());
    EXPECT_TRUE(Board().atkTabOff->activeSelf());
    // Pages are switched through their CanvasGroup: alpha decides whether a page is seen, the
    // flags whether it takes input. A page that is invisible but still takes input could catch
    // taps meant for the open one.
    EXPECT_EQ(Board().resourceView->alpha, 1.f);
    EXPECT_TRUE(Board().resourceView->blocksRaycasts);
    EXPECT_EQ(Board().attackView->alpha, 0.f);
    EXPECT_FALSE(Board().attackView->interactable);

    Tap("Canvas/GameView/MainBoard/AttackTab");
    engine::Transform* content = Board().attackObjectRoot->transform();
    // The offset is written straight to the transform, and the scroll view may limit it during the
    // frame. The ASSERT therefore asks only for a clear offset, so that the return to 0 below
    // proves something.
    content->SetLocalPosition({0.f, 400.f, 0.f});  // scrolled down the long list
    Frames(1);
    ASSERT_GT(content->localPosition().y, 100.f);
    Tap("Canvas/GameView/MainBoard/DefenseTab");
    Tap("Canvas/GameView/MainBoard/AttackTab");
    EXPECT_EQ(content->localPosition().y, 0.f);
    const auto first = engine::ui::RectTransform::Of(Board().VisibleRows(Tab::ATK)[0]->gameObject())->drawRect();
    const auto page = engine::ui::RectTransform::Of(Board().attackView->gameObject())->drawRect();
    // In drawRect y grows downwards, so page.y is the top edge of the page and the first row
    // starts 8 units below it.
    EXPECT_NEAR(first.y, page.y + 8.f, 0.5f) << "the first row sits at the top of the page";
}

TEST_F(BoardTest, ABattleStartSelectsTheAttackTabTwice) {
    Ui().homeView->HideView();  // the home screen covers the battle's, as before a battle
    Ui().gameView->ShowView();
    Seconds(0.25);
    // Leaves the attack tab first, so that ending on it is the work of InitGame. This tap's own
    // click falls before the count is taken.
    Tap("Canvas/GameView/MainBoard/AlliesTab");
    const int clicks = audio->PlayCount("click");
    gm->InitGame();
    // One selection plays one click, so two more clicks mean two selections.
    EXPECT_EQ(audio->PlayCount("click"), clicks + 2);
    EXPECT_EQ(Board().selectedTab(), Tab::ATK);
}

TEST_F(BoardTest, TheSummaryBarShowsTheTurretInTheFloatsDefaultForm) {
    StartBattle();
    EXPECT_EQ(Board().attackValueTxt->text, "10");
    EXPECT_EQ(Board().hpValueTxt->text, "100");
    EXPECT_EQ(Board().attackSpeedValueTxt->text, "1");
    // Gold for both purchases. A row's object is named after its upgrade, which is why the nameID
    // appears in the path to its button.
    gm->goldInGame = 1000;
    Tap("Canvas/GameView/MainBoard/AttackPage/Content/ATK/BuyButton");
    Tap("Canvas/GameView/MainBoard/AttackPage/Content/ATK_SPEED/BuyButton");
    EXPECT_EQ(Board().attackValueTxt->text, "11.55");
    EXPECT_EQ(Board().attackSpeedValueTxt->text, "1.08");
    // The bar shows the turret's own value: one purchase takes the attack from 10 to 11.55, and
    // the text follows without the tab being opened again.
    EXPECT_EQ(gm->turretController->attack, 11.55f);
}

TEST_F(BoardTest, TheLanguageRefreshRenamesBuiltRowsAndTheStartUpDoesNot) {
    Board().SetLangUpgradeText();  // nothing built yet: nothing to do
    StartBattle();
    const UpgradeItem* atk = Board().VisibleRows(Tab::ATK)[0];
    EXPECT_EQ(atk->itemName->text, "攻击力");
    // Switching the language renames no built row by itself. Of the two passes that follow, only
    // UpdateLang reaches those rows.
    ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguage("English"));
    Ui().InitView();
    EXPECT_EQ(atk->itemName->text, "攻击力") << "the start-up's label pass leaves the rows alone";
    Ui().UpdateLang();
    EXPECT_EQ(atk->itemName->text, "Attack");
    EXPECT_EQ(Ui().gameView->gameSpeedText->text, "Speed");
    const auto* tab = engine::FindGameObjectByPath("Canvas/GameView/MainBoard/DefenseTab/Label");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetComponent<engine::ui::Text>()->text, "Defence");
    // The language is set through a static call and not on the fixture's objects, so it is put
    // back for the tests that run after this one.
    engine::LocalizationManager::SetCurrentLanguage("ChineseSimplified");
}

// The frame's UI work stays flat: nothing in the battle screen asks the engine for a layout pass,
// the lists stack their rows when they change.
TEST_F(BoardTest, NothingOnTheBattleScreenNeedsALayoutPass) {
    gm->turretUnlockAtkLevel = gm->turretUnlockHpLevel = gm->turretUnlockResourceLevel = gm->turretUnlockAlliesLevel = 99;
    StartBattle();
    // Rows are built when their tab first opens, so a tab left closed would keep its rows out of
    // the count below.
    for (const char* tab : {"DefenseTab", "ResourceTab", "AlliesTab", "AttackTab"})
        Tap(std::string("Canvas/GameView/MainBoard/") + tab);
    int controllers = 0;
    // Walks the whole tree with a stack of its own and asks nothing about visibility, so closed
    // pages count too. Locked rows have no parent and would not be reached, which is why the sets
    // are unlocked first.
    std::vector<const engine::Transform*> open = {Ui().gameView->transform()};
    while (!open.empty()) {
        const engine::Transform* t = open.back();
        open.pop_back();
        controllers += static_cast<int>(engine::ui::NodeOf(t->gameObject()).layoutControllers.size());
        for (const engine::Transform* child : t->children()) open.push_back(child);
    }
    EXPECT_EQ(controllers, 0);
    std::set<std::string> sold;  // every row of every set; a row in none is never shown
    for (const ItemLock& set : gm->configManager->turretLockConfig->ATK) sold.insert(set.attSet.begin(), set.attSet.end());
    EXPECT_EQ(Visible(Tab::ATK).size(), sold.size());
    // passCount is a running total, so passes made while the tabs were opened do not matter; only
    // growth during the ten idle frames would fail.
    const std::uint64_t passes = engine::ui::LayoutRebuilder::passCount();
    Frames(10);
    EXPECT_EQ(engine::ui::LayoutRebuilder::passCount(), passes) << "frames in which nothing changed lay nothing out";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The list under the rows scrolls with the mouse wheel and with a drag, as far as its rows reach.
TEST_F(BoardTest, TheWheelAndADragScrollTheListAsFarAsItsRowsReach) {
    StartBattle();
    engine::Transform* content = Board().attackObjectRoot->transform();
    const auto page = engine::ui::RectTransform::Of(Board().attackView->gameObject())->drawRect();
    // Gives a point at which the pointer reaches the page. The wheel and the drag both use it.
    const engine::ui::UIQuery::TapCheck at = engine::ui::UIQuery::CheckTap(Board().attackView->gameObject());
    ASSERT_EQ(content->localPosition().y, 0.f);
    ASSERT_TRUE(at.ok()) << at.error;
    // nullopt moves the pointer without touching its button, which puts the page under the wheel.
    engine::Input::QueuePointer(at.pointerPoint, std::nullopt);
    engine::Input::QueueScroll({0.f, -5.f});
    Frames(1);
    // The list can travel its own height less the page's: a content of 700 over a page of 500
    // would give 200. Scrolling further ends at this value.
    const float reach = engine::ui::RectTransform::Of(content->gameObject())->size().y - page.height;
    ASSERT_GT(reach, 0.f) << "the attack tab's rows are taller than the page";
    EXPECT_FLOAT_EQ(content->localPosition().y, reach) << "the last row comes into view, no further";
    engine::Input::QueueScroll({0.f, 5.f});
    Frames(1);
    EXPECT_FLOAT_EQ(content->localPosition().y, 0.f);

    // A drag up by more than the reach.
    const engine::Vector2 from = at.pointerPoint;
    // The press gets a frame of its own, so the drag has its starting point before the first move.
    engine::Input::QueuePointer(from, true);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        // Five steps of 30 make 150 units with the button held. Pointer y grows upwards, unlike
        // drawRect's, and the content's y grows with it.
        engine::Input::QueuePointer({from.x, from.y + 30.f * i}, std::nullopt);
        Frames(1);
    }
    // Released at the point already reached, so the release adds no movement.
    engine::Input::QueuePointer({from.x, from.y + 150.f}, false);
    Frames(1);
    EXPECT_FLOAT_EQ(content->localPosition().y, reach);
}

// A list longer than its page says so at the edge where more of it lies, and stops saying so
// once that end is in view; a list that fits says nothing.
TEST_F(BoardTest, AListThatScrollsShowsWhereMoreOfItLies) {
    StartBattle();
    // The hint sits on the page, the parent of the content that moves.
    const auto hintOf = [](const engine::Ref<engine::ui::RectTransform>& list) {
        return list->transform()->parent()->gameObject()->GetComponent<widgets::ScrollHint>();
    };
    // The result is "above ", "below", "above below" or an empty string; the space after "above"
    // stays when the bottom edge is off.
    const auto edges = [](const widgets::ScrollHint* hint) {
        return std::string(hint->topEdge->gameObject()->activeSelf() ? "above " : "") +
               (hint->bottomEdge->gameObject()->activeSelf() ? "below" : "");
    };
    widgets::ScrollHint* attack = hintOf(Board().attackObjectRoot);
    ASSERT_NE(attack, nullptr);
    ASSERT_GE(Board().VisibleRows(Tab::ATK).size(), 3u) << "more rows than the page holds";
    Frames(1);
    EXPECT_EQ(edges(attack), "below") << "at the top of the list";
    auto* scroll = attack->gameObject()->GetComponent<engine::ui::ScrollRect>();
    // The normalized position is 1 at the top of the list and 0 at its end, so 0.5 leaves rows
    // hidden on both sides.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    EXPECT_EQ(edges(attack), "above below") << "in the middle";
    scroll->SetVerticalNormalizedPosition(0.f);
    Frames(1);
    EXPECT_EQ(edges(attack), "above ") << "at its end";

    Board().ClickAlliesTab();
    Frames(1);
    // Holds at the unlock level a battle starts with; with all its sets unlocked this tab has
    // three rows.
    ASSERT_LE(Board().VisibleRows(Tab::SATELLITE).size(), 2u);
    EXPECT_EQ(edges(hintOf(Board().allieseObjectRoot)), "") << "a list that fits its page";
}

}  // namespace
}  // namespace game
