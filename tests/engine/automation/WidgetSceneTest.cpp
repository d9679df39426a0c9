/*
 * Loads the widget scene into an engine with rendering and UI systems, then checks it from two
 * sides. Draw tests rebuild the hub's draw list and search copies of its text and sprite commands
 * for content, colour, order and clipping. The script test sends commands through a ScriptRunner
 * and reads the result from the widgets, the status text and the two output streams. The fixture
 * registers the scene before loading it by name and steps two frames before a test starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/WidgetScene.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRenderSystem.h"

using namespace engine;

namespace {

// The widget scene as the program runs it: a render hub with the UI on top, and the event system.
class WidgetSceneTest : public ::testing::Test {
protected:
    WidgetSceneTest() {
        // The engine owns the system; hub is a plain pointer to it and is good only as long as e
        // lives.
        hub = e.AddSystem(std::make_unique<RenderHub>());
        e.AddSystem(std::make_unique<ui::EventSystem>());
        e.AddSystem(std::make_unique<ui::UIRenderSystem>());
        SceneManager::RegisterScene(WidgetScene::kName, WidgetScene::Build);
        SceneManager::LoadSceneNow(WidgetScene::kName);
        e.StepFrames(2);
        runner.SetScriptName("w.td");
    }

    // Rebuilds the list first, so changes since the last frame are included, and returns copies
    // that a later rebuild cannot touch.
    std::vector<DrawText> Texts() {
        hub->Rebuild();
        std::vector<DrawText> out;
        for (const DrawCommand& c : hub->drawList().commands())
            if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
        return out;
    }
    std::vector<DrawSprite> Sprites() {
        hub->Rebuild();
        std::vector<DrawSprite> out;
        for (const DrawCommand& c : hub->drawList().commands())
            if (c.kind == DrawCommand::Kind::Sprite) out.push_back(c.sprite);
        return out;
    }
    // The result points into the vector passed in, so that vector must be kept in a variable while
    // the pointer is used. Null means no text matches exactly; with duplicates the first one drawn
    // wins.
    const DrawText* FindText(const std::vector<DrawText>& texts, const std::string& s) {
        auto it = std::find_if(texts.begin(), texts.end(), [&](const DrawText& t) { return t.text == s; });
        return it == texts.end() ? nullptr : &*it;
    }
    std::string Status() {
        // Needs the built scene: the object and its Text are used without a null check.
        return FindGameObjectByPath("Widgets/Status")->GetComponent<ui::Text>()->text;
    }
    int Run(const std::string& script) {
        std::istringstream in(script);
        return runner.Run(in, "w.td");
    }

    Engine e;
    RenderHub* hub = nullptr;
    std::ostringstream out, err;
    ScriptRunner runner{e, out, err};
};

TEST_F(WidgetSceneTest, TheFrameShowsEveryKindOfWidgetAndTheWorldBelowThem) {
    const auto sprites = Sprites();
    const auto texts = Texts();

    // The world comes first, under the UI.
    ASSERT_GE(sprites.size(), 5u);
    std::vector<std::string> world;
    for (size_t i = 0; i < 5; ++i) world.push_back(sprites[i].sprite);
    // Sorted by name so that the check does not depend on the order of the five among themselves,
    // only on their coming before other sprites.
    std::sort(world.begin(), world.end());
    EXPECT_EQ(world, (std::vector<std::string>{"widget_bar", "widget_blob", "widget_dot", "widget_square", "widget_triangle"}));
    // Draw coordinates grow downwards, so a larger y is lower on the screen.
    for (size_t i = 0; i < 5; ++i) EXPECT_GT(sprites[i].dest.y, 960.f) << sprites[i].sprite << " sits below the widgets";

    EXPECT_TRUE(FindText(texts, "Widgets"));
    EXPECT_TRUE(FindText(texts, "中文文本：炮塔防御 第 3 波"));
    EXPECT_TRUE(FindText(texts, "音乐"));

    auto filled = [&](FillMethod method, float amount) {
        // The amounts are compared exactly, which works because the expected values are float
        // literals; a double 0.6 would not equal 0.6f.
        return std::any_of(sprites.begin(), sprites.end(),
                           [&](const DrawSprite& s) { return s.fill == method && s.fillAmount == amount; });
    };
    EXPECT_TRUE(filled(FillMethod::Horizontal, 0.6f));
    EXPECT_TRUE(filled(FillMethod::Vertical, 0.5f));
    EXPECT_TRUE(filled(FillMethod::Radial360, 0.7f));

    const DrawText* half = FindText(texts, "Canvas group at half alpha");
    ASSERT_TRUE(half);
    // The group's alpha reaches the draw command through the text's own colour.
    EXPECT_FLOAT_EQ(half->color.a, 0.5f);

    // The list is clipped to its viewport and its first rows show, top to bottom.
    const auto& commands = hub->drawList().commands();
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                            [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::ClipPush; }));
    const DrawText* row1 = FindText(texts, "Row 1");
    const DrawText* row2 = FindText(texts, "Row 2");
    ASSERT_TRUE(row1 && row2);
    EXPECT_LT(row1->rect.y, row2->rect.y);
}

TEST_F(WidgetSceneTest, ButtonsShowTheirFiveStates) {
    // Finds a button's colour from its label: takes the centre of the label's rectangle and
    // returns the colour of the first widget_button sprite containing that point. If there is none
    // it returns a default Color, so the comparison below works on that value.
    auto colourOf = [&](const std::string& label) {
        const auto sprites = Sprites();
        const auto texts = Texts();
        const DrawText* t = FindText(texts, label);
        EXPECT_TRUE(t) << label;
        // The button's own image is the sprite under its label.
        for (const DrawSprite& s : sprites)
            if (t && s.sprite == "widget_button" && s.dest.Contains({t->rect.x + t->rect.width / 2, t->rect.y + t->rect.height / 2}))
                return s.color;
        return Color();
    };
    EXPECT_EQ(colourOf("Normal"), Color::White());
    EXPECT_EQ(colourOf("Highlighted"), Color::FromHexRGB(0xfff3a0));
    EXPECT_EQ(colourOf("Pressed"), Color::FromHexRGB(0xb0b0b0));
    EXPECT_EQ(colourOf("Selected"), Color::FromHexRGB(0xa8e0ff));
    EXPECT_EQ(colourOf("Disabled"), Color(0.6f, 0.6f, 0.6f, 0.5f));
}

TEST_F(WidgetSceneTest, ScriptsOperateItsWidgets) {
    auto* sound = FindGameObjectByPath("Widgets/Toggles/Sound")->GetComponent<ui::Toggle>();
    auto* slider = FindGameObjectByPath("Widgets/Slider")->GetComponent<ui::Slider>();
    // The toggle must start off, since one tap flips it and the script expects "Sound on".
    ASSERT_FALSE(sound->isOn());

    // The fifth line is refused, which makes the result 1, but the script goes on: the slider
    // still moves and the last ui line still prints.
    EXPECT_EQ(Run("tap Widgets/Toggles/Sound\n"
                  "text Widgets/Status\n"
                  "tap Widgets/Buttons/Normal\n"
                  "text Widgets/Status\n"
                  "tap Widgets/Buttons/Disabled\n"
                  "tap-at 510 394\n"
                  "ui Widgets/HalfAlpha/Label\n"),
              1);
    EXPECT_TRUE(sound->isOn());
    // The value follows from where the point falls along the slider, hence a tolerance instead of
    // an exact match.
    EXPECT_NEAR(slider->value(), 0.75f, 0.03f);
    EXPECT_EQ(out.str(), "Sound on\nNormal clicked\n"
                         R"({"active":true,"visible":true,"alpha":0.5,"interactable":true,"blocksRaycasts":true})" "\n");
    EXPECT_EQ(err.str(), "w.td:5: 'Widgets/Buttons/Disabled' is not interactable\n");
    // Neither the refused tap nor the slider press has replaced the message from the Normal
    // button.
    EXPECT_EQ(Status(), "Normal clicked");
}

}  // namespace
