/*
 * Assembles one upgrade row and hands its parts to the UpgradeItem on the same object: the labels
 * and the button made here are stored in the item's fields, and a press of the button goes back to
 * that item. The name, value and price labels get no text here.
 */
#include "game/ui/widgets/UpgradeRow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/widgets/PressScale.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

using engine::ui::TextAnchor;

UpgradeItem* BuildUpgradeRow(const std::string& name, engine::Transform* parent, UpgradeItem::TYPE type,
                             const std::string& icon, float width) {
    constexpr float kH = kUpgradeRowHeight;
    constexpr float kBuyWidth = 204.f;
    // Placed at the origin because the list's RowStack stacks the rows later. `parent` may be
    // null, as it is for the copies BuildUpgradePage makes through its template.
    engine::GameObject* row = Node(name, parent, 0.f, 0.f, width, kH);
    engine::Transform* t = row->transform();
    auto* item = row->AddComponent<UpgradeItem>();
    item->type = type;

    Fill(Panel("Card", t, "ui_row")->gameObject());
    PlaceIn(Panel("Slot", t, "ui_slot")->gameObject(), 12.f, 12.f, 76.f, 76.f);
    PlaceIn(Picture("Icon", t, icon)->gameObject(), 20.f, 20.f, 60.f, 60.f);

    const float textLeft = 102.f;
    // For a width of 680 this is 354: the text runs from 102 to 456, 10 short of the buy button at
    // 466.
    const float textWidth = width - textLeft - kBuyWidth - 20.f;
    item->itemName = Label("Name", t, style::kBody, style::kTextDark, TextAnchor::MiddleLeft);
    PlaceIn(item->itemName->gameObject(), textLeft, 10.f, textWidth, 40.f);
    // The 36 holds the arrow and its margins. With 354 of text each value gets 159: now at 102 to
    // 261, the arrow at 265 to 291, next at 297 to 456.
    const float valueWidth = (textWidth - 36.f) / 2.f;
    item->currentValueTxt = Label("CurrentValue", t, 26.f, style::kTextMuted, TextAnchor::MiddleLeft);
    PlaceIn(item->currentValueTxt->gameObject(), textLeft, 52.f, valueWidth, 38.f);
    PlaceIn(Picture("Arrow", t, "icon_arrow_right")->gameObject(), textLeft + valueWidth + 4.f, 58.f, 26.f, 26.f);
    item->nextValueTxt = Label("NextValue", t, 26.f, style::kTextGreen, TextAnchor::MiddleLeft);
    PlaceIn(item->nextValueTxt->gameObject(), textLeft + valueWidth + 36.f, 52.f, valueWidth, 38.f);

    engine::ui::Button* buy = engine::ui::UIFactory::CreateButton("BuyButton", t, "ui_button_plain");
    // The cast is unchecked and relies on CreateButton using an Image as its target graphic.
    // Slicing keeps the sprite's corners in shape when it is stretched to the button's size.
    static_cast<engine::ui::Image*>(buy->targetGraphic.get())->type = engine::ui::Image::Type::Sliced;
    buy->colors = style::TintColors(style::kBuyGreen);
    buy->gameObject()->AddComponent<PressScale>();
    PlaceIn(buy->gameObject(), width - kBuyWidth - 10.f, 6.f, kBuyWidth, style::kMinTouch);
    const char* currency = type == UpgradeItem::TYPE::FACTORY ? "icon_gold_bar" : "icon_gold";
    PlaceIn(Picture("Currency", buy->transform(), currency)->gameObject(), 16.f, 18.f, 44.f, 44.f);
    item->priceUpdateTxt = Outlined(Label("Price", buy->transform(), style::kNumber, style::kTextLight));
    PlaceIn(item->priceUpdateTxt->gameObject(), 60.f, 6.f, kBuyWidth - 70.f, 70.f);
    item->upgradeBtn = buy;
    // The listener is this row's own item, so each row built here acts on its own upgrade.
    buy->onClick.AddListener(item, &UpgradeItem::ProcessUpgradeItem);
    return item;
}

}  // namespace game::widgets
