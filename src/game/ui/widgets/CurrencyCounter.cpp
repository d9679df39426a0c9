/*
 * Builds a currency counter from a pill, an icon and a figure, then attaches the count that
 * animates the figure.
 */
#include "game/ui/widgets/CurrencyCounter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/CountUp.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

CurrencyCounter BuildCurrencyCounter(const std::string& name, engine::Transform* parent, const std::string& icon,
                                     float left, float top, float width, float height) {
    CurrencyCounter out;
    out.root = Node(name, parent, left, top, width, height);
    Fill(Panel("Pill", out.root->transform(), "ui_pill")->gameObject());
    // The icon stands a little proud of the pill, as counters do in mobile games.
    const float iconSize = height + 6.f;
    PlaceIn(Picture("Icon", out.root->transform(), icon)->gameObject(), -8.f, -3.f, iconSize, iconSize);
    out.value = Label("Value", out.root->transform(), style::kNumber, style::kTextLight);
    // The label starts at the icon's right edge and stops 8 short of the pill's: at 200 by 60 it
    // spans 58 to 192.
    PlaceIn(out.value->gameObject(), iconSize - 8.f, 0.f, width - iconSize, height);
    out.value->text = "0";
    // Comes after the label is placed under the root, because AddCountUp attaches to the figure's
    // parent.
    out.count = AddCountUp(*out.value);
    return out;
}

}  // namespace game::widgets
