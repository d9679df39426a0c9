/*
 * Builds the shared frame of a dialog: the shade first, then the panel, with ribbon, close button
 * and body as the panel's children, so that they move with it. The caller fills in the title, the
 * body and the close action.
 */
#include "game/ui/widgets/DialogFrame.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

DialogFrame BuildDialogFrame(engine::Transform* parent, float top, float width, float height) {
    DialogFrame out;
    Backdrop(parent);
    const float left = (engine::ui::kReferenceWidth - width) / 2.f;
    engine::ui::Image* panel = Panel("Panel", parent, "ui_panel");
    panel->raycastTarget = true;  // a tap on the panel stays on the panel
    PlaceIn(panel->gameObject(), left, top, width, height);
    out.panel = panel->gameObject();

    constexpr float kRibbonHeight = 84.f;
    engine::ui::Image* ribbon = Panel("Ribbon", out.panel->transform(), "ui_header");
    // Half of the ribbon, 42, stands above the panel's top edge.
    PlaceIn(ribbon->gameObject(), 60.f, -kRibbonHeight / 2.f, width - 120.f, kRibbonHeight);
    out.ribbon = ribbon;
    out.title = Outlined(FillLabel("Title", ribbon->transform(), style::kHeading, style::kTextLight));

    out.close = IconOnlyButton("CloseButton", out.panel->transform(), "icon_close", style::kMinTouch, 76.f);
    // The button overhangs the corner by 16 to the right and 28 upwards.
    PlaceIn(out.close->gameObject(), width - style::kMinTouch + 16.f, -28.f, style::kMinTouch, style::kMinTouch);

    // Starts one padding below the ribbon's lower half and leaves one padding at the bottom.
    out.body = Node("Body", out.panel->transform(), style::kPadding, kRibbonHeight / 2.f + style::kPadding,
                    width - 2.f * style::kPadding, height - kRibbonHeight / 2.f - 2.f * style::kPadding);
    return out;
}

}  // namespace game::widgets
