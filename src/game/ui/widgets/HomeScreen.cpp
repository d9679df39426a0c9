/*
 * Both functions hang new child objects on the caller's panel and keep no state of their own. The
 * title label is returned without text, for the caller to write.
 */
#include "game/ui/widgets/HomeScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGeometry.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

void BuildHomeBackdrop(engine::Transform* panel) {
    engine::ui::Image* sky = Picture("Sky", panel, "home_sky");
    Fill(sky->gameObject());
    sky->raycastTarget = true;
    // Made after the sky, as a later sibling, so the stars draw over it.
    engine::ui::Image* stars = Picture("Stars", panel, "home_stars");
    stars->type = engine::ui::Image::Type::Tiled;
    Fill(stars->gameObject());
}

engine::ui::Text* BuildTitleRibbon(engine::Transform* panel, float top) {
    constexpr float kWidth = 520.f, kHeight = 120.f;
    engine::ui::Image* ribbon = Panel("TitleRibbon", panel, "ui_ribbon");
    // Centred on the reference width: at 720, (720 - 520) / 2 puts the left edge at 100.
    PlaceIn(ribbon->gameObject(), (engine::ui::kReferenceWidth - kWidth) / 2.f, top, kWidth, kHeight);
    engine::ui::Text* title = Outlined(Label("Title", ribbon->transform(), style::kTitle, style::kTextLight));
    PlaceIn(title->gameObject(), 100.f, 14.f, kWidth - 200.f, 72.f);
    return title;
}

}  // namespace game::widgets
