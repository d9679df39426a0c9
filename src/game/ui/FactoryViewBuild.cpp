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
#include "game/ui/UpgradeTabs.h"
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

// The list spans x 12 to 708 on the 720-wide panel, leaving 12 on both sides, and ends at 316 +
// 690 = 1006, 6 above the tab buttons.
constexpr float kListLeft = 12.f, kListTop = 316.f, kListWidth = 696.f, kListHeight = 690.f;
// All four pages use this one rectangle and lie on top of each other; ClickTab decides which one
// is visible.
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
    struct UnlockCard {
        void (V::*unlock)();
        engine::Ref<Text> V::*name;
        engine::Ref<Text> V::*des;
        engine::Ref<Text> V::*price;
        engine::Ref<Text> V::*buttonText;
    };
    static constexpr UnlockCard kCards[] = {
        {&V::UnlockAtk, &V::unlockAtkName, &V::unlockAtkDes, &V::unlockAtkPrice, &V::unlockAtkText},
        {&V::UnlockHp, &V::unlockHpName, &V::unlockHpDes, &V::unlockHpPrice, &V::unlockHpText},
        {&V::UnlockResource, &V::unlockResourceName, &V::unlockResourceDes, &V::unlockResourcePrice,
         &V::unlockResourceText},
        {&V::UnlockAllies, &V::unlockAlliesName, &V::unlockAlliesDes, &V::unlockAlliesPrice, &V::unlockAlliesText},
    };
    BuildUpgradeTabs(view, kFactoryTabs, t, UpgradeItem::TYPE::FACTORY, {kPage, 12.f, 1012.f, 696.f, 96.f},
                     [&](UpgradeCategory category) {
                         const UnlockCard& c = kCards[static_cast<std::size_t>(category)];
                         BuildUnlockCard((view.*TabOf(kFactoryTabs, category).root)->transform(), view, c.unlock,
                                         view.*c.name, view.*c.des, view.*c.price, view.*c.buttonText);
                     });
}

}  // namespace game
