/*
 * Lays out groups of widgets under a parent the caller supplies, with positions worked out from
 * the given width, top and size. Each function returns pointers to the parts the caller still has
 * to fill or wire, and nothing is kept between calls.
 */
#include "game/ui/widgets/RewardParts.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/Style.h"

namespace game::widgets {

using engine::ui::TextAnchor;

RewardPicture BuildRewardPicture(engine::Transform* parent, const std::string& sprite, float width, float top,
                                 float size) {
    RewardPicture out;
    // The rays share the picture's centre and are made first, so they lie behind it. For width
    // 600, top 50 and size 200 the glow is 270: rays at (165, 15), picture at (200, 50). They
    // reach 0.175 of the size above `top`, so leave that much room.
    const float glow = size * 1.35f;
    out.rays = Picture("Rays", parent, "ui_burst");
    PlaceIn(out.rays->gameObject(), (width - glow) / 2.f, top - (glow - size) / 2.f, glow, glow);
    out.picture = Picture("Picture", parent, sprite);
    PlaceIn(out.picture->gameObject(), (width - size) / 2.f, top, size, size);
    return out;
}

Amount BuildAmount(const std::string& name, engine::Transform* parent, const std::string& icon, float left, float top,
                   float width) {
    Amount out;
    engine::GameObject* go = Node(name, parent, left, top, width, 112.f);
    engine::Transform* t = go->transform();
    Fill(Panel("Pill", t, "ui_pill")->gameObject());
    PlaceIn(Picture("Icon", t, icon)->gameObject(), 14.f, 22.f, 68.f, 68.f);
    out.value = Label("Value", t, style::kTitle, style::kTextGold, TextAnchor::MiddleLeft);
    // The text starts 10 right of the icon, which ends at 82, and stops 8 short of the pill's
    // right edge, so `width` has to be well above 100.
    PlaceIn(out.value->gameObject(), 92.f, 6.f, width - 100.f, 58.f);
    out.caption = Label("Caption", t, style::kSmall, style::kTextSoft, TextAnchor::MiddleLeft);
    PlaceIn(out.caption->gameObject(), 92.f, 64.f, width - 100.f, 36.f);
    return out;
}

ClaimButtons BuildClaimButtons(engine::Transform* parent, float top, float width) {
    ClaimButtons out;
    // Two gaps are left between the buttons: a width of 600 gives halves of 288, at 0 and at 312.
    const float half = (width - style::kGap * 2.f) / 2.f;
    out.claim = BigButton("ClaimButton", parent, "ui_button_green", style::kHeading);
    PlaceIn(out.claim.button->gameObject(), 0.f, top, half, style::kButtonHeight);
    out.claimX2 = BigButton("ClaimX2Button", parent, "ui_button_orange", style::kHeading);
    PlaceIn(out.claimX2.button->gameObject(), width - half, top, half, style::kButtonHeight);
    PlaceIn(Picture("Video", out.claimX2.button->transform(), "icon_video")->gameObject(), 16.f, 18.f, 52.f, 52.f);
    // Only the label's minimum corner is set, taking room from its left side for the video icon.
    engine::ui::RectTransform::Of(out.claimX2.label->gameObject())->SetOffsetMin({64.f, 10.f});
    return out;
}

}  // namespace game::widgets
