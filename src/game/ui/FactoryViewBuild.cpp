// The factory's layout, at 720 x 1280 from the top-left corner (the tab bar's view draws the
// wallet across 0 .. 100 and the home tabs across 1130 .. 1280 over it):
//   116 .. 236   the title ribbon
//   250 .. 300   the summary bar: the turret's attack, hit points and attack speed
//   316 .. 1006  the selected tab's page: its unlock card, then its rows
//   1012 .. 1108 the four tab buttons
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FactoryView.h"
#include "game/ui/widgets/HomeScreen.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/TabBar.h"
#include "game/ui/widgets/UpgradePage.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

using engine::Transform;
using engine::ui::TextAnchor;
using engine::ui::Text;
using namespace widgets;

constexpr float kListLeft = 12.f, kListTop = 316.f, kListWidth = 696.f, kListHeight = 690.f;
constexpr PageRect kPage{kListLeft, kListTop, kListWidth, kListHeight};
constexpr float kCardHeight = 150.f;

// The unlock card above a tab's rows: the next set's name and description, and the button with
// its price. The card is the parent of the name text (that is how the view finds it).
void BuildUnlockCard(Transform* content, FactoryView& view, void (FactoryView::*unlock)(), engine::Ref<Text>& name,
                     engine::Ref<Text>& des, engine::Ref<Text>& price, engine::Ref<Text>& buttonText) {
    engine::ui::Image* card = Panel("UnlockPanel", content, "ui_panel");
    PlaceIn(card->gameObject(), 0.f, 0.f, kListWidth, kCardHeight);
    card->gameObject()->transform()->SetAsFirstSibling();
    Transform* t = card->transform();
    PlaceIn(Panel("Slot", t, "ui_slot")->gameObject(), 18.f, 30.f, 88.f, 88.f);
    PlaceIn(Picture("Lock", t, "icon_lock")->gameObject(), 30.f, 42.f, 64.f, 64.f);
    name = Label("SetName", t, style::kHeading, style::kTextGold, TextAnchor::MiddleLeft);
    PlaceIn(name->gameObject(), 122.f, 14.f, 340.f, 48.f);
    des = Label("SetDescription", t, style::kSmall, style::kTextSoft, TextAnchor::UpperLeft);
    des->enableWordWrapping = true;
    des->lineSpacing = 0.95f;
    PlaceIn(des->gameObject(), 122.f, 62.f, 344.f, 76.f);

    const LabelButton unlockButton = BigButton("UnlockButton", t, "ui_button_orange", style::kBody);
    engine::ui::Button* button = unlockButton.button;
    PlaceIn(button->gameObject(), kListWidth - 224.f, 26.f, 208.f, style::kButtonHeight);
    // The button's own label names the deed; the price sits under it.
    engine::ui::RectTransform::Of(unlockButton.label->gameObject())->SetOffsetMin({8.f, 44.f});
    buttonText = unlockButton.label;
    PlaceIn(Picture("Gold", button->transform(), "icon_gold_bar")->gameObject(), 40.f, 46.f, 36.f, 36.f);
    price = Outlined(Label("Price", button->transform(), style::kBody, style::kTextLight, TextAnchor::MiddleLeft));
    PlaceIn(price->gameObject(), 80.f, 44.f, 120.f, 40.f);
    button->onClick.AddListener(&view, unlock);
}

}  // namespace

void BuildFactoryView(FactoryView& view, Transform& panel) {
    Transform* t = &panel;
    BuildHomeBackdrop(t);
    view.factoryTxt = BuildTitleRibbon(t);
    view.attackValueTxt = BuildStatChip("AttackStat", t, "icon_sword", 16.f, 250.f);
    view.hpValueTxt = BuildStatChip("HitPointStat", t, "icon_heart", 254.f, 250.f);
    view.attackSpeedValueTxt = BuildStatChip("AttackSpeedStat", t, "icon_lightning", 492.f, 250.f);

    using V = FactoryView;
    BuildUpgradePage("AttackPage", t, UpgradeItem::TYPE::FACTORY, "icon_sword", kPage,
                     view.attackView, view.attackObjectRoot, view.itemAttackObject, view.attackRowCopy);
    BuildUnlockCard(view.attackObjectRoot->transform(), view, &V::UnlockAtk, view.unlockAtkName, view.unlockAtkDes,
                    view.unlockAtkPrice, view.unlockAtkText);
    BuildUpgradePage("DefensePage", t, UpgradeItem::TYPE::FACTORY, "icon_shield", kPage,
                     view.hpView, view.hpObjectRoot, view.itemHpObject, view.hpRowCopy);
    BuildUnlockCard(view.hpObjectRoot->transform(), view, &V::UnlockHp, view.unlockHpName, view.unlockHpDes,
                    view.unlockHpPrice, view.unlockHpText);
    BuildUpgradePage("ResourcePage", t, UpgradeItem::TYPE::FACTORY, "icon_gold", kPage,
                     view.resourceView, view.coinObjectRoot, view.itemResourceObject, view.resourceRowCopy);
    BuildUnlockCard(view.coinObjectRoot->transform(), view, &V::UnlockResource, view.unlockResourceName,
                    view.unlockResourceDes, view.unlockResourcePrice, view.unlockResourceText);
    BuildUpgradePage("AlliesPage", t, UpgradeItem::TYPE::FACTORY, "icon_allies", kPage,
                     view.alliesView, view.alliesObjectRoot, view.itemAlliesObject, view.alliesRowCopy);
    BuildUnlockCard(view.alliesObjectRoot->transform(), view, &V::UnlockAllies, view.unlockAlliesName,
                    view.unlockAlliesDes, view.unlockAlliesPrice, view.unlockAlliesText);

    const std::vector<Tab> tabs = BuildTabBar(t,
                                              {{"AttackTab", "icon_sword", "BOARD_TAB_ATTACK"},
                                               {"DefenseTab", "icon_shield", "BOARD_TAB_DEFENSE"},
                                               {"ResourceTab", "icon_gold", "BOARD_TAB_RESOURCE"},
                                               {"AlliesTab", "icon_allies", "BOARD_TAB_ALLIES"}},
                                              12.f, 1012.f, 696.f, 96.f);
    view.atkTabOn = tabs[0].on;
    view.atkTabOff = tabs[0].off;
    view.defenseTabOn = tabs[1].on;
    view.defenseTabOff = tabs[1].off;
    view.resourceTabOn = tabs[2].on;
    view.resourceTabOff = tabs[2].off;
    view.alliesTabOn = tabs[3].on;
    view.alliesTabOff = tabs[3].off;
    tabs[0].button->onClick.AddListener(&view, &V::ClickAtkTab);
    tabs[1].button->onClick.AddListener(&view, &V::ClickDefenseTab);
    tabs[2].button->onClick.AddListener(&view, &V::ClickResourceTab);
    tabs[3].button->onClick.AddListener(&view, &V::ClickAlliesTab);
}

}  // namespace game
