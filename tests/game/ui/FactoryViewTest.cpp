/*
 * Runs the factory screen against a launched game and checks gold, unlock levels, saved settings
 * and shown texts. A test usually prepares the settings store, launches, picks a tab, then buys a
 * set of upgrades or a single row. Expected prices, names and set contents are read from the
 * configuration the game itself uses, so a changed price does not break a test. The number of sets
 * does matter: the HP test needs at least three and the ally test exactly two.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/records/TurretLockConfig.h"
#include "game/ui/FactoryView.h"
#include "game/ui/GameView.h"
#include "game/ui/MainBoard.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/NotifyView.h"
#include "game/ui/UpgradeItem.h"
#include "game/records/TurretConfig.h"
#include "engine/text/LocalizationManager.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

using Tab = FactoryView::Tab;

// Nothing is cached here: the helpers go through Ui() and gm at each call, so they follow the game
// of the latest launch.
class FactoryViewTest : public testing::ViewsFixture {
protected:
    FactoryView& Factory() { return *Ui().factoryView; }
    // Counts set 0 too, which is owned from the start, so one fewer than this number can be
    // bought.
    int Sets(UpgradeItemModel::TYPE type) {
        return static_cast<int>(gm->configManager->turretLockConfig->ListOf(type).size());
    }
    // The set must lie between 0 and Sets(type) - 1. A negative one would become a huge index in
    // the cast.
    int Price(UpgradeItemModel::TYPE type, int set) {
        return gm->configManager->turretLockConfig->ListOf(type)[static_cast<std::size_t>(set)].unlockPrice;
    }
    bool PanelShown(Tab tab) { return Factory().UnlockPanel(tab)->activeSelf(); }
};

TEST_F(FactoryViewTest, EachUnlockBuysTheNextSetUntilThePanelGoes) {
    // The gold has to cover the HP sets together, or a later unlock in the loop would be refused
    // and its level would not rise.
    LaunchWith([](engine::SettingsStore& s) {
        s.SetInt("FirstData", 1);
        s.SetInt("Tut1", 1);
        s.SetInt("Gold", 1000000);
    });
    const int sets = Sets(UpgradeItemModel::TYPE::HP);
    // With three sets the loop buys sets 1 and 2 and compares the next price once, after the first
    // purchase. With two sets that comparison would never run.
    ASSERT_GE(sets, 3);
    Factory().ClickDefenseTab();
    // Level 0 means that only set 0 is owned, so the panel quotes set 1.
    EXPECT_EQ(Factory().unlockHpPrice->text, std::to_string(Price(UpgradeItemModel::TYPE::HP, 1)));
    // A running expectation kept apart from the game's own figure, so a wrong charge shows at the
    // purchase that made it.
    int gold = gm->currentGold;
    for (int level = 1; level < sets; ++level) {
        EXPECT_TRUE(PanelShown(Tab::HP)) << "set " << level << " is offered";
        Factory().UnlockHp();
        // The level doubles as the index of the set being bought: the first pass pays the price of
        // set 1 and leaves level 1.
        gold -= Price(UpgradeItemModel::TYPE::HP, level);
        EXPECT_EQ(gm->currentGold, gold);
        EXPECT_EQ(gm->turretUnlockHpLevel, level);
        EXPECT_EQ(store_->GetInt("TurretUnlockHpLevel"), level);
        // After the last purchase there is no set at level + 1 to read a price from.
        if (level + 1 < sets) {
            EXPECT_EQ(Factory().unlockHpPrice->text, std::to_string(Price(UpgradeItemModel::TYPE::HP, level + 1)));
        }
    }
    EXPECT_FALSE(PanelShown(Tab::HP)) << "every set unlocked";
    // Called although the panel is gone. With three sets the level has to stay at 2, and no gold
    // may leave.
    Factory().UnlockHp();
    EXPECT_EQ(gm->currentGold, gold) << "nothing more to buy";
    EXPECT_EQ(store_->GetInt("TurretUnlockHpLevel"), sets - 1);
}

// Tests both sides of the price limit. A refused purchase must leave both the gold and the level
// untouched.
TEST_F(FactoryViewTest, GoldEqualToThePriceIsEnoughAndOneLessShowsTheNotice) {
    Launch();
    const int price = Price(UpgradeItemModel::TYPE::ATK, 1);
    gm->currentGold = price - 1;
    Factory().UnlockAtk();
    EXPECT_EQ(gm->turretUnlockAtkLevel, 0);
    EXPECT_EQ(gm->currentGold, price - 1);
    Seconds(0.3);
    EXPECT_TRUE(Shown(Ui().notiView.get()));
    EXPECT_EQ(Ui().notiView->contentTxt->text, engine::LocalizationManager::GetText("ALERT_LACK_GOLD"));

    // The refusal left the level at 0, so the price of set 1 still applies and the balance ends at
    // exactly 0.
    gm->currentGold = price;
    Factory().UnlockAtk();
    EXPECT_EQ(gm->turretUnlockAtkLevel, 1);
    EXPECT_EQ(gm->currentGold, 0);
}

// With two ally sets the valid levels are 0 and 1. A saved 99 counts as 1: no panel, and the
// unlock changes nothing and costs nothing. A saved -4 counts as 0: set 1 is offered, and buying
// it gives level 1.
TEST_F(FactoryViewTest, ASavedUnlockLevelOutsideTheSetsIsTakenWithinThem) {
    struct Case {
        int saved;
        bool offered;
        int afterUnlock;
        const char* why;
    } cases[] = {
        {99, false, 1, "past the list: every set unlocked, nothing more sold"},
        {-4, true, 1, "below 0: set 0 unlocked, set 1 offered"},
    };
    for (const Case& c : cases) {
        LaunchWith([&c](engine::SettingsStore& s) {
            s.SetInt("FirstData", 1);
            s.SetInt("Tut1", 1);
            s.SetInt("Gold", 1000000);
            s.SetInt("TurretUnlockAlliesLevel", c.saved);
        });
        // Both cases rest on this number. A third set would still be on offer after the unlock,
        // and the expected levels would no longer hold.
        ASSERT_EQ(Sets(UpgradeItemModel::TYPE::SATELLITE), 2) << "the authored ally sets";
        Factory().ClickAlliesTab();
        EXPECT_EQ(PanelShown(Tab::SATELLITE), c.offered) << c.why;
        Factory().UnlockAllies();
        // Asks for the level as the view reads it, after it has been brought into range.
        EXPECT_EQ(Factory().UnlockLevel(Tab::SATELLITE), c.afterUnlock) << c.why;
        EXPECT_FALSE(PanelShown(Tab::SATELLITE)) << c.why;
        EXPECT_EQ(gm->currentGold, 1000000 - (c.offered ? Price(UpgradeItemModel::TYPE::SATELLITE, 1) : 0)) << c.why;
    }
}

// A set has no text key of its own: the keys are its first attSet entry plus a suffix. Reordering
// attSet therefore changes which texts the offer shows.
TEST_F(FactoryViewTest, TheOfferTakesItsTextsFromTheSetsFirstName) {
    Launch();
    Factory().ClickAtkTab();
    const ItemLock& set1 = gm->configManager->turretLockConfig->ATK[1];
    EXPECT_EQ(Factory().unlockAtkName->text, engine::LocalizationManager::GetText(set1.attSet[0] + "_SET_NAME"));
    EXPECT_EQ(Factory().unlockAtkDes->text, engine::LocalizationManager::GetText(set1.attSet[0] + "_SET_DES"));
    EXPECT_EQ(Factory().unlockAtkText->text, engine::LocalizationManager::GetText("UNLOCK"));
}

TEST_F(FactoryViewTest, ATabShowsTheRowsOfItsUnlockedSetsInSetOrderAndASetBoughtShowsItsRows) {
    LaunchWith([](engine::SettingsStore& s) {
        s.SetInt("FirstData", 1);
        s.SetInt("Tut1", 1);
        s.SetInt("Tut4", 1);
        s.SetInt("Gold", 1000000);
    });
    // Collects the names in the order the view returns them, so comparing with attSet checks the
    // order as well as the membership.
    const auto names = [this](Tab tab) {
        std::vector<std::string> out;
        for (const UpgradeItem* row : Factory().VisibleRows(tab)) out.push_back(row->gameObject()->name);
        return out;
    };
    const auto& sets = gm->configManager->turretLockConfig->ATK;
    Factory().ClickAtkTab();
    EXPECT_EQ(names(Tab::ATK), sets[0].attSet) << "a fresh start: set 0 only";
    for (const UpgradeItem* row : Factory().VisibleRows(Tab::ATK)) EXPECT_EQ(row->type, UpgradeItem::TYPE::FACTORY);

    Factory().UnlockAtk();
    // Set 0 comes first and set 1 is appended, the order in which the tab has to list them.
    std::vector<std::string> expected = sets[0].attSet;
    expected.insert(expected.end(), sets[1].attSet.begin(), sets[1].attSet.end());
    EXPECT_EQ(names(Tab::ATK), expected) << "the new set's rows follow at once";
    // Rows also counts the rows of sets still locked, unlike VisibleRows. Its size matching the
    // whole configuration after a purchase shows that buying reveals rows and adds none.
    EXPECT_EQ(Factory().Rows(Tab::ATK).size(), gm->configManager->turretConfig->ATK.size())
        << "one row per configured upgrade, built once";
}

TEST_F(FactoryViewTest, ARowBoughtWithTheButtonRaisesAndSavesThePermanentLevel) {
    LaunchWith([](engine::SettingsStore& s) {
        s.SetInt("FirstData", 1);
        s.SetInt("Tut1", 1);
        s.SetInt("Tut4", 1);
        s.SetInt("Gold", 10000);
    });
    Ui().homeTab->ChooseFactory();
    Seconds(0.5);
    UpgradeItem* row = Factory().VisibleRows(Tab::ATK).front();
    const std::string name = row->gameObject()->name;
    // Read before the tap, because after the purchase the row may already describe its next level.
    const int price = row->currentData()->upgradeGold;
    Tap(row->upgradeBtn->gameObject());
    EXPECT_EQ(gm->currentGold, 10000 - price);
    EXPECT_EQ(store_->GetInt(name), 1) << "the level is saved under the row's name";
    EXPECT_EQ(store_->GetInt("Gold"), 10000 - price);
}

// The summary bar shows what the next battle starts with: neither the hit points the last battle
// bought with coin nor the attack before a level bought here.
TEST_F(FactoryViewTest, TheSummaryBarShowsTheNextBattlesValuesAfterABattleAndAfterAPurchase) {
    LaunchWith([](engine::SettingsStore& s) {
        for (const char* step : {"FirstData", "Tut1", "Tut2", "Tut3", "Tut4"}) s.SetInt(step, 1);
        s.SetInt("Gold", 10000);
    });
    // Taken before the battle, as the value the bar must still show after it.
    const std::string hpAtStart = Factory().hpValueTxt->text;
    gm->InitGame();
    gm->goldInGame = 100000;
    Ui().gameView->mainBoard->ClickDefenseTab();
    UpgradeItem* hpRow = Ui().gameView->mainBoard->VisibleRows(MainBoard::Tab::HP).front();
    ASSERT_EQ(hpRow->gameObject()->name, "HP");
    hpRow->ProcessUpgradeItem();
    // Without this check the later comparison with hpAtStart would also pass if the battle
    // purchase had done nothing.
    ASSERT_NE(Ui().gameView->mainBoard->hpValueTxt->text, hpAtStart) << "the battle's hit points rose";
    gm->BackToHome();
    Ui().homeTab->ChooseFactory();
    Settle();

    UpgradeItem* attackRow = Factory().VisibleRows(Tab::ATK).front();
    // The row's own forecast is the expected value, so no attack figure is written into the test.
    // It must be copied before the tap.
    const std::string nextAttack = attackRow->nextValueTxt->text;
    Tap(attackRow->upgradeBtn->gameObject());
    EXPECT_EQ(Factory().hpValueTxt->text, hpAtStart) << "the coin's hit points stayed in their battle";
    EXPECT_EQ(Factory().attackValueTxt->text, nextAttack);

    Factory().ClickDefenseTab();
    UpgradeItem* factoryHp = Factory().VisibleRows(Tab::HP).front();
    const std::string nextHp = factoryHp->nextValueTxt->text;
    Tap(factoryHp->upgradeBtn->gameObject());
    EXPECT_EQ(Factory().hpValueTxt->text, nextHp) << "a level of hit points bought with gold counts at once";
}

TEST_F(FactoryViewTest, ATabShowsItsPageAndHidesTheOthers) {
    Launch();
    Factory().ClickAlliesTab();
    EXPECT_EQ(Factory().CurrentTab(), Tab::SATELLITE);
    EXPECT_EQ(Factory().alliesView->alpha, 1.f);
    EXPECT_TRUE(Factory().alliesView->blocksRaycasts);
    // A hidden page is judged by its opacity and its input flag: both matter, since a transparent
    // page could still react.
    for (auto* page : {Factory().attackView.get(), Factory().hpView.get(), Factory().resourceView.get()}) {
        EXPECT_EQ(page->alpha, 0.f);
        EXPECT_FALSE(page->interactable);
    }
    // The On and Off objects of a tab are opposites: the chosen tab shows On, another one shows
    // Off.
    EXPECT_TRUE(Factory().alliesTabOn->activeSelf());
    EXPECT_FALSE(Factory().alliesTabOff->activeSelf());
    EXPECT_FALSE(Factory().atkTabOn->activeSelf());
    EXPECT_TRUE(Factory().atkTabOff->activeSelf());
}

}  // namespace
}  // namespace game
