#pragma once
// The parts the reward dialogs share (the battle's result, the chest): a picture on golden rays,
// an amount with its icon, and the pair of claim buttons, plain and doubled by a video.
#include <string>

#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

// A picture centred at `top` of a parent `width` wide, over the golden rays.
struct RewardPicture {
    engine::ui::Image* rays = nullptr;
    engine::ui::Image* picture = nullptr;
};
RewardPicture BuildRewardPicture(engine::Transform* parent, const std::string& sprite, float width, float top,
                                 float size);

// An amount on a pill: its icon, the value in large figures and a caption under it (both
// written by the caller).
struct Amount {
    engine::ui::Text* value = nullptr;
    engine::ui::Text* caption = nullptr;
};
Amount BuildAmount(const std::string& name, engine::Transform* parent, const std::string& icon, float left, float top,
                   float width);

// The claim button (green) and the double claim (orange, with the video's icon), side by side
// across `width` at `top`.
struct ClaimButtons {
    LabelButton claim;
    LabelButton claimX2;
};
ClaimButtons BuildClaimButtons(engine::Transform* parent, float top, float width);

}  // namespace game::widgets
