// A list's hint shades the edges beyond which more of it lies, wherever its content sits under the
// view and however the canvas above it is scaled.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/widgets/ScrollHint.h"

namespace game::widgets {
namespace {

using engine::ui::RectTransform;

struct Case {
    const char* name;
    bool wrapped;  // the content sits in a holder inside the view, not right under it
    float scale;   // of the panel that holds the list
};

class ScrollHintTest : public ::testing::TestWithParam<Case> {
protected:
    ScrollHintTest() {
        engine::ui::Canvas* canvas = engine::ui::UIFactory::CreateCanvas("Canvas");
        engine::GameObject* panel = engine::ui::UIFactory::CreateObject("Panel", canvas->transform());
        RectTransform::Of(panel)->Stretch();
        panel->transform()->SetLocalScale({GetParam().scale, GetParam().scale, 1.f});
        engine::GameObject* list = engine::ui::UIFactory::CreateObject("List", panel->transform());
        RectTransform::Of(list)->Place({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 400.f});
        engine::Transform* holder = list->transform();
        if (GetParam().wrapped) {
            engine::GameObject* wrap = engine::ui::UIFactory::CreateObject("Holder", holder);
            RectTransform::Of(wrap)->Stretch();
            holder = wrap->transform();
        }
        content = RectTransform::Of(engine::ui::UIFactory::CreateObject("Content", holder));
        content->anchorMin = {0.f, 1.f};
        content->anchorMax = {1.f, 1.f};
        content->pivot = {0.5f, 1.f};
        content->sizeDelta = {0.f, 1000.f};
        auto* scroll = list->AddComponent<engine::ui::ScrollRect>();
        scroll->content = content;
        hint = AddScrollHint(*scroll, engine::Color(0.f, 0.f, 0.f, 1.f));
    }

    // The edges shown after a frame with the content scrolled `offset` up.
    std::string EdgesAt(float offset) {
        content->anchoredPosition = {0.f, offset};
        e.Step();
        return std::string(hint->topEdge->gameObject()->activeSelf() ? "above " : "") +
               (hint->bottomEdge->gameObject()->activeSelf() ? "below" : "");
    }

    engine::Engine e;
    RectTransform* content = nullptr;
    ScrollHint* hint = nullptr;
};

TEST_P(ScrollHintTest, TheEdgesFollowTheList) {
    EXPECT_EQ(EdgesAt(0.f), "below") << "at the top";
    EXPECT_EQ(EdgesAt(0.5f), "below") << "less than a unit beyond the view is no more list";
    EXPECT_EQ(EdgesAt(300.f), "above below") << "in the middle";
    EXPECT_EQ(EdgesAt(600.f), "above ") << "at the end";
    content->sizeDelta = {0.f, 300.f};
    EXPECT_EQ(EdgesAt(0.f), "") << "a list that fits";
}

INSTANTIATE_TEST_SUITE_P(Lists, ScrollHintTest,
                         ::testing::Values(Case{"right_under_the_view", false, 1.f},
                                           Case{"in_a_holder", true, 1.f},
                                           Case{"on_a_panel_scaled_up", false, 1.5f},
                                           Case{"in_a_holder_on_a_panel_scaled_down", true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::widgets
