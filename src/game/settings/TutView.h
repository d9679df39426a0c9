#pragma once
#include <cstdint>

#include "engine/routine/Routine.h"
#include "game/ui/PlaceholderView.h"

namespace game {

// The four one-time tutorial steps. A step is shown only while its flag is 0.
class TutView : public PlaceholderView {
public:
    std::int32_t finishTut1 = 0;
    std::int32_t finishTut2 = 0;
    std::int32_t finishTut3 = 0;
    std::int32_t finishTut4 = 0;

    // The steps' dialog, pointers and timers come with the tutorial.
    void ShowTut1() {}
    void ShowTut3() {}
    // The second step, started on this view when the first battle begins.
    engine::Routine ShowTut2IE() { co_return; }
};

}  // namespace game
