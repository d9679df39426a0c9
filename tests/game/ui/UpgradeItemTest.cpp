// An upgrade row: what it shows, how its buy button looks, and both purchases.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/progression/DataManager.h"
#include "game/settings/AudioManager.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/NotifyView.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/widgets/UpgradeRow.h"
#include "game/ui/UiFixture.h"

namespace game {
namespace {

using Kind = UpgradeItemModel::TYPE;

// Percent keys are multiplied by 100 and get a sign. Other values drop binary noise but keep real
// digits: 0.1 + 0.2 reads 0.3, while 123456789.25 keeps all eleven. Negative zero loses its sign.
TEST(UpgradeItemText, FractionsReadAsPercentagesAndNoBinaryTailsShow) {
    const struct {
        const char* nameID;
        double value;
        const char* shown;
    } cases[] = {
        {"CRIT_CHANCE", 0.05, "5%"},
        {"CRIT_CHANCE", 0.55, "55%"},  // 0.55 * 100 is 55.00000000000001 in doubles
        {"DODGE", 0.0, "0%"},
        {"LIFE_LEAK", 0.125, "12.5%"},
        {"ATK", 12.5, "12.5"},
        {"ATK", 0.1 + 0.2, "0.3"},  // 0.30000000000000004
        {"HP", 250.0, "250"},
        {"HP", -0.0, "0"},
        {"ATK", 123456789.25, "123456789.25"},
        {"ATK", 1e20, "1e+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpgradeItem::ValueText(c.nameID, c.value), c.shown) << c.nameID << " " << c.value;

    // Counts the keys that are accepted, so a single one refused brings the sum below 16.
    int percent = 0;
    for (const char* key : {"DOUBLE_SHOT_CHANCE", "DOUBLE_SHOT_PER", "CRIT_CHANCE", "CRIT_PER", "MULTI_SHOT_CHANCE",
                            "BOUNCE_CHANCE", "BOUNCE_PER", "RANGER_BONUS", "SLOW_CHANCE", "SLOW_PER", "DAMAGE_RESISTANCE",
                            "DODGE", "DAMAGE_RETURN_CHANCE", "DAMAGE_RETURN_PER", "LIFE_LEAK", "DISCOUNT"})
        percent += UpgradeItem::IsPercentKey(key) ? 1 : 0;
    EXPECT_EQ(percent, 16);
    // The match is exact and case-sensitive, and the ending does not decide: STUN_CHANCE is not a
    // percent key although CRIT_CHANCE is.
    for (const char* key : {"ATK", "MULTI_SHOT_TARGET", "BOUNCE_TARGET", "STUN_CHANCE", "SATELLITE_COUNT", "crit_chance"})
        EXPECT_FALSE(UpgradeItem::IsPercentKey(key)) << key;
}

// Puts single upgrade rows into the running game and reads the results from the game's own models,
// store, turret and views. Purchases mostly call ProcessUpgradeItem directly; a real tap or press
// is used only where the button itself is tested.
class UpgradeItemTest : public testing::UiFixture {
protected:
    // The row's itemID and the model given to InitView must come from the same index, because the
    // tests look for the effect of a purchase in Model(kind, index). The row hangs under the
    // battle view, so that view must be showing before its button can be tapped.
    UpgradeItem* Row(UpgradeItem::TYPE type, Kind kind, std::size_t index) {
        UpgradeItem* row =
            widgets::BuildUpgradeRow("TestRow", Ui().gameView->transform(), type, "icon_sword", 696.f);
        row->itemID = static_cast<std::int32_t>(index);
        row->InitView(Model(kind, index));
        return row;
    }
    // Hands out a reference into the data manager's list: a purchase shows through it at once, and
    // a test can set a value the game will then use. Copy any figure needed from before a
    // purchase.
    UpgradeItemModel& Model(Kind kind, std::size_t index) { return gm->dataManager->GetList(kind)[index]; }
    // Compares the other four states with the disabled colour, so the button can look disabled
    // while it remains interactable.
    static bool Greyed(const engine::ui::ColorBlock& c) {
        return c.normalColor == c.disabledColor && c.highlightedColor == c.disabledColor &&
               c.pressedColor == c.disabledColor && c.selectedColor == c.disabledColor;
    }
    // Counts visible renderers and not list entries, since a ball in the list may be switched off.
    int AlliesOn() const {
        int on = 0;
        for (auto& ball : gm->fireBallManager->fireBallList) on += ball->mRen->visible ? 1 : 0;
        return on;
    }
};

// What a row's figure means to a player, in the current language (Chinese): whole counts as they
// are used, the allies' damage in hit points a hit, times in seconds, rates a second.
TEST_F(UpgradeItemTest, ValuesReadAsAPlayerMeetsThem) {
    // Some figures are converted first: damage 500 is divided by 100 to give 5, the allies' stun
    // time is a rate turned over, so 0.55 gives 1 / 0.55 = 1.82 seconds, and a shield figure of 3
    // reads 0.3 a second. A stun rate of zero reads as a plain 0 and is not divided by. Whole
    // counts round halves to even: 2.5 becomes 2 and 3.5 becomes 4.
    const struct {
        const char* nameID;
        double value;
        const char* shown;
    } cases[] = {
        {"SATELLITE_DAMAGE", 500.0, "5"},         {"SATELLITE_DAMAGE", 250.0, "2.5"},
        {"SATELLITE_STUN_TIME", 0.5, "2秒"},     {"SATELLITE_STUN_TIME", 0.55, "1.82秒"},
        {"SATELLITE_STUN_TIME", 0.0, "0"},        {"STUN_TIME", 1.5, "1.5秒"},
        {"COIN_PER_50_KILL", 2.2, "2"},           {"COIN_PER_WAVE", 2.5, "2"},
        {"COIN_PER_WAVE", 3.5, "4"},              {"MULTI_SHOT_TARGET", 2.5, "2"},
        {"SATELLITE_COUNT", 1.0, "1"},            {"HP", 120.4, "120"},
        {"REGEN", 1.8, "1.8/秒"},                {"SHIELD_CD", 3.0, "0.3/秒"},
        {"ATK_SPEED", 1.08, "1.08/秒"},          {"ATK_RANGE", 51.0, "51"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpgradeItem::ValueText(c.nameID, c.value), c.shown) << c.nameID << " " << c.value;
}

TEST_F(UpgradeItemTest, ARowShowsTheNameInTheCurrentLanguageTheValuesAndThePriceOfItsKind) {
    UpgradeItem* inBattle = Row(UpgradeItem::TYPE::IN_GAME, Kind::ATK, 7);  // CRIT_CHANCE
    const UpgradeItemModel& crit = Model(Kind::ATK, 7);
    // The expected name and percent sign depend on the order of the attack list, so the test stops
    // here if index 7 is another upgrade.
    ASSERT_EQ(crit.nameID, "CRIT_CHANCE");
    EXPECT_EQ(inBattle->itemName->text, "暴击几率");
    EXPECT_EQ(inBattle->currentValueTxt->text, UpgradeItem::ValueText("CRIT_CHANCE", crit.currentValue));
    // Checks the sign on its own, because the line above compares the row only with ValueText's
    // own answer.
    EXPECT_EQ(inBattle->currentValueTxt->text.back(), '%');
    EXPECT_EQ(inBattle->nextValueTxt->text, UpgradeItem::ValueText("CRIT_CHANCE", crit.nextValue));
    EXPECT_EQ(inBattle->priceUpdateTxt->text, std::to_string(crit.upgradeCoin));

    UpgradeItem* factory = Row(UpgradeItem::TYPE::FACTORY, Kind::HP, 0);
    EXPECT_EQ(factory->itemName->text, "生命值");
    // The factory row takes its price from upgradeGold, the battle row above from upgradeCoin.
    EXPECT_EQ(factory->priceUpdateTxt->text, std::to_string(Model(Kind::HP, 0).upgradeGold));
}

TEST_F(UpgradeItemTest, TheBuyButtonIsGreyInEveryStateWhileThePriceIsOutOfReachAndStillPressable) {
    UpgradeItem* row = Row(UpgradeItem::TYPE::IN_GAME, Kind::ATK, 0);
    // A copy from before the shortage, kept to check that exactly these colours return.
    const engine::ui::ColorBlock own = row->upgradeBtn->colors;
    const std::int32_t price = Model(Kind::ATK, 0).upgradeCoin;
    // With a price of zero, price - 1 would be negative and no balance of zero or more could be
    // too small.
    ASSERT_GT(price, 0);

    // One coin short is the closest shortage there is; the frame after it lets the row notice the
    // new balance.
    gm->goldInGame = price - 1;
    Frames(1);
    EXPECT_EQ(row->lastAffordableState(), 0);
    EXPECT_TRUE(Greyed(row->upgradeBtn->colors));
    EXPECT_EQ(row->upgradeBtn->colors.disabledColor, own.disabledColor);
    EXPECT_TRUE(row->upgradeBtn->interactable);

    Ui().homeView->HideView();  // as the battle button does: the home screen covers the battle's
    Ui().gameView->ShowView();
    // Tap fails the test if the button is hidden or covered, so the views get 15 frames to change
    // over first.
    Seconds(0.25);
    Tap(row->upgradeBtn->gameObject());
    EXPECT_EQ(gm->goldInGame, price - 1) << "a shortage changes nothing";
    EXPECT_EQ(Model(Kind::ATK, 0).inGameLevel, 0);
    EXPECT_EQ(Ui().notiView->contentTxt->text, "硬币不足！") << "the board is short of the battle's coin";
    // The notice has its text at once but needs time to fade in before Shown holds.
    Seconds(0.25);
    EXPECT_TRUE(Shown(Ui().notiView.get()));

    // Exactly the price is enough, so the comparison must include equality.
    gm->goldInGame = price;
    Frames(1);
    EXPECT_EQ(row->lastAffordableState(), 1);
    EXPECT_EQ(row->upgradeBtn->colors, own) << "the button's own colours come back at once";

    // The look changes only when affordability flips; colours set meanwhile are left alone.
    engine::ui::ColorBlock custom = own;
    custom.normalColor = engine::Color(0.f, 0.f, 1.f);
    row->upgradeBtn->colors = custom;
    // The balance stays the same over these frames. A row that wrote its colours every frame would
    // replace the blue here.
    Frames(2);
    EXPECT_EQ(row->upgradeBtn->colors, custom);
}

TEST_F(UpgradeItemTest, ABattlePurchaseSpendsTheCoinRaisesTheRowAndTheTurretAndFeelsLikeOne) {
    UpgradeItem* row = Row(UpgradeItem::TYPE::IN_GAME, Kind::ATK, 0);
    UpgradeItemModel& attack = Model(Kind::ATK, 0);
    // Price and value are copied because attack refers to the live model, whose upgradeCoin is the
    // price of the next level after the purchase.
    const std::int32_t price = attack.upgradeCoin;
    const double before = attack.currentValue;
    gm->goldInGame = price;
    // The sound is compared with an earlier count, so plays before the purchase do not matter.
    const int upgrades = audio->PlayCount("upgrade");

    row->ProcessUpgradeItem();
    EXPECT_EQ(gm->goldInGame, 0);
    EXPECT_EQ(attack.inGameLevel, 1);
    EXPECT_EQ(attack.baseLevel, 0);
    EXPECT_GT(attack.currentValue, before);
    // The model holds a double and the turret a float, so the value is narrowed before the exact
    // comparison.
    EXPECT_EQ(gm->turretController->attack, static_cast<float>(attack.currentValue));
    EXPECT_EQ(row->currentValueTxt->text, UpgradeItem::ValueText("ATK", attack.currentValue));
    EXPECT_EQ(row->priceUpdateTxt->text, std::to_string(attack.upgradeCoin));
    EXPECT_EQ(audio->PlayCount("upgrade"), upgrades + 1);
    EXPECT_EQ(haptics->Count(engine::HapticType::LightImpact), 1);
    EXPECT_FALSE(store_->HasKey("ATK")) << "battle levels are not saved";

    AudioManager::instance->isVibration = false;
    // The first purchase left no coin, so the balance is filled up to the new price. Otherwise the
    // missing vibration could simply mean that nothing was bought.
    gm->goldInGame = attack.upgradeCoin;
    row->ProcessUpgradeItem();
    EXPECT_EQ(attack.inGameLevel, 2);
    EXPECT_EQ(haptics->Count(engine::HapticType::LightImpact), 1) << "no vibration when it is switched off";
}

TEST_F(UpgradeItemTest, BuyingAnyAlliesRowSetsTheAllyCountFromTheFirstAlliesRow) {
    gm->InitGame();
    UpgradeItemModel& count = Model(Kind::SATELLITE, 0);
    // Set by hand after the battle has started, so that it is the purchase below that has to bring
    // it to the field.
    count.currentValue = 2.5;  // halves to even: two allies
    // The row bought is the second one, while the number of allies comes from the first. The
    // purchase must therefore apply the whole kind and not just its own row.
    UpgradeItem* damage = Row(UpgradeItem::TYPE::IN_GAME, Kind::SATELLITE, 1);
    gm->goldInGame = Model(Kind::SATELLITE, 1).upgradeCoin;
    damage->ProcessUpgradeItem();
    // Shows that the purchase went through, so the ally count below is its result.
    EXPECT_EQ(Model(Kind::SATELLITE, 1).inGameLevel, 1);
    EXPECT_EQ(AlliesOn(), 2);
}

TEST_F(UpgradeItemTest, AFactoryPurchasePaysGoldRaisesAndSavesTheBaseLevel) {
    UpgradeItem* row = Row(UpgradeItem::TYPE::FACTORY, Kind::ATK, 0);
    UpgradeItemModel& attack = Model(Kind::ATK, 0);
    const std::int32_t price = attack.upgradeGold;
    // The 5 left over shows that exactly the price was taken, and it is too little for the second
    // purchase further down.
    gm->currentGold = price + 5;
    gm->goldInGame = 1000000;  // battle coin does not pay for the factory

    row->ProcessUpgradeItem();
    EXPECT_EQ(gm->currentGold, 5);
    EXPECT_EQ(gm->goldInGame, 1000000);
    EXPECT_EQ(attack.baseLevel, 1);
    // The base level is stored under the upgrade's nameID and the gold beside it, both already in
    // the store without the game being closed. A battle purchase leaves no such key.
    EXPECT_EQ(store_->GetInt("ATK"), 1);
    EXPECT_EQ(store_->GetInt("Gold"), 5);
    EXPECT_EQ(gm->turretController->attack, static_cast<float>(attack.currentValue));

    row->ProcessUpgradeItem();
    EXPECT_EQ(attack.baseLevel, 1) << "5 gold buys nothing";
    // The factory's notice names gold, where a battle row names the battle's coin.
    EXPECT_EQ(Ui().notiView->contentTxt->text, "金币不足！");
}

TEST_F(UpgradeItemTest, AShortageWithoutANoticeViewIsLoggedAndNothingElseHappens) {
    UpgradeItem* row = Row(UpgradeItem::TYPE::IN_GAME, Kind::ATK, 0);
    // The row has to check for the view before using it: without one, the shortage goes to the log
    // and the purchase still ends without a level gained.
    Ui().notiView = nullptr;
    gm->goldInGame = 0;
    engine::LogCapture log;
    row->ProcessUpgradeItem();
    EXPECT_TRUE(log.Contains("[UpgradeItem] notiView 未绑定，无法提示金币不足"));
    EXPECT_EQ(Model(Kind::ATK, 0).inGameLevel, 0);
}

// The buy button gives under the finger about its middle and springs back when let go.
TEST_F(UpgradeItemTest, ABuyButtonShrinksUnderTheFingerAndSpringsBack) {
    UpgradeItem* row = Row(UpgradeItem::TYPE::IN_GAME, Kind::ATK, 0);
    Ui().homeView->HideView();
    Ui().gameView->ShowView();
    Seconds(0.25);
    engine::GameObject* button = row->upgradeBtn->gameObject();
    const engine::Rect before = engine::ui::RectTransform::Of(button)->drawRect();
    // The point is taken while the button is at rest and used again for the release, so the finger
    // does not move as the button shrinks.
    const auto check = engine::ui::UIQuery::CheckTap(button);
    ASSERT_TRUE(check.ok()) << check.error;
    // Tap would let go after one frame. Here the finger stays down for six, so the shrink can be
    // measured.
    engine::Input::QueuePointer(check.pointerPoint, true);
    Seconds(0.1);
    const engine::Rect pressed = engine::ui::RectTransform::Of(button)->drawRect();
    EXPECT_LT(pressed.width, before.width * 0.95f) << "pressed in";
    // Shrinking about a corner would fail here: a width going from 100 to 94 would move the middle
    // by 3, far more than the half unit allowed.
    EXPECT_NEAR(pressed.x + pressed.width / 2.f, before.x + before.width / 2.f, 0.5f) << "about its middle";
    EXPECT_NEAR(pressed.y + pressed.height / 2.f, before.y + before.height / 2.f, 0.5f);
    engine::Input::QueuePointer(check.pointerPoint, false);
    // The spring must have come to rest within these 18 frames, as the size and position are then
    // compared to a hundredth.
    Seconds(0.3);
    const engine::Rect after = engine::ui::RectTransform::Of(button)->drawRect();
    EXPECT_NEAR(after.width, before.width, 0.01f) << "back to its size";
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
}

}  // namespace
}  // namespace game
