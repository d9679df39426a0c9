/*
 * Runs script lines against a small menu and checks what they click, print and report. The fixture
 * builds the menu and steps one frame; tests then feed commands to a ScriptRunner, which drives
 * the same Engine, writes results to out and failures to err. Button clicks come back through
 * listeners that append names to clicks, so a test can compare input with effect. Positions in
 * scripts and expected rectangles count from the top-left of a 720 by 1280 screen. The last two
 * tests also drive Input directly, to check what the game sees when something above it takes the
 * input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/SortingLayers.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIGeometry.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A menu the way views are built: a canvas, full-screen panels with canvas groups, buttons.
// Rectangles are given from the top-left of the screen, as scripts see it.
class ScriptRunnerUiTest : public ::testing::Test {
protected:
    ScriptRunnerUiTest() {
        e.AddSystem(std::make_unique<EventSystem>());
        canvas = UIFactory::CreateCanvas("Menu");

        play = AddButton("Play", canvas->transform(), 100, 100);
        // The label is a raycast target and is stretched over the whole button, so a press on Play
        // also lands on its child. The tap tests thus show that a hit on the child still clicks
        // the button.
        UIFactory::CreateText("Label", play->transform(), "开始游戏")->raycastTarget = true;
        RectTransform::Of(play->transform()->Find("Label")->gameObject())->Stretch();

        covered = AddButton("Shop", canvas->transform(), 100, 300);
        Image* popup = UIFactory::CreateImage("Popup", canvas->transform());
        Place(popup->gameObject(), 50, 250, 400, 200);  // drawn after the shop button, over it

        locked = AddButton("Locked", canvas->transform(), 100, 600);
        locked->interactable = false;

        CanvasGroup* hidden = View("Settings");
        // Turns off alpha, interactable and blocksRaycasts together, as the ui test's output
        // shows, while the object itself stays active. Close is therefore hidden but not inactive,
        // unlike Off below.
        hidden->SetVisible(false);
        AddButton("Close", hidden->transform(), 500, 800);

        CanvasGroup* ghost = View("Toast");
        ghost->blocksRaycasts = false;
        AddButton("Ok", ghost->transform(), 500, 1000);

        Button* off = AddButton("Off", canvas->transform(), 500, 600);
        off->gameObject()->SetActive(false);

        // Two nested groups at half alpha give the title 0.5 * 0.5 = 0.25. Only the inner one is
        // not interactable, so the state of the outer one must stay true.
        CanvasGroup* outer = View("Dim");
        outer->alpha = 0.5f;
        CanvasGroup* inner = View("Panel", outer->transform());
        inner->alpha = 0.5f;
        inner->interactable = false;
        UIFactory::CreateText("Title", inner->transform(), "Paused");

        e.Step();
        // RunLine is given no script name, so the "t.td" in its error messages comes from here.
        runner.SetScriptName("t.td");
    }

    // Turns a top-left rectangle into a bottom-left position. For Play, top 100 and height 80 give
    // y = 1280 - 100 - 80 = 1100.
    static void Place(GameObject* go, float left, float top, float w, float h) {
        // Pointer space runs up from the bottom.
        RectTransform::Of(go)->Place({0.f, 0.f}, {left, 1280.f - top - h}, {w, h});
    }
    Button* AddButton(const std::string& name, Transform* parent, float left, float top) {
        Button* b = UIFactory::CreateButton(name, parent);
        Place(b->gameObject(), left, top, 200, 80);
        // The listener captures this, so it writes to the clicks of the fixture that owns the
        // button's engine.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    CanvasGroup* View(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = UIFactory::CreateObject(name, parent ? parent : canvas->transform());
        RectTransform::Of(go)->Stretch();
        return go->AddComponent<CanvasGroup>();
    }
    // Returns 0 when every line succeeded; the tests with a failing line expect 1. Line numbers in
    // messages start again at 1 for each call.
    int Run(const std::string& script) {
        std::istringstream in(script);
        return runner.Run(in, "t.td");
    }

    Engine e;
    Canvas* canvas = nullptr;
    Button* play = nullptr;
    Button* covered = nullptr;
    Button* locked = nullptr;
    std::vector<std::string> clicks;
    std::ostringstream out, err;
    // Declared last because it is built from e, out and err, and members are initialised in
    // declaration order.
    ScriptRunner runner{e, out, err};
};

TEST_F(ScriptRunnerUiTest, TapClicksTheElementThroughTheEventSystemOverTwoFrames) {
    const int before = Time::frameCount();
    ASSERT_EQ(Run("tap Menu/Play\n"), 0) << err.str();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    // The tap advances the engine itself, so no Step is needed before looking at clicks.
    EXPECT_EQ(Time::frameCount() - before, 2);
}

TEST_F(ScriptRunnerUiTest, TapAtTheCentreOfAButtonClicksIt) {
    // Play spans x 100 to 300 and y 100 to 180, which puts its centre at (200, 140). The second
    // point hits no button, and that is still a success: tap-at names no element that could refuse
    // it.
    ASSERT_EQ(Run("tap-at 200 140\ntap-at 10 10\n"), 0) << err.str();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

// Each case breaks one condition for a tap. The Shop message gives the button's centre, (100 + 200
// / 2, 300 + 80 / 2) = (200, 340), which lies inside the popup's 50 to 450 by 250 to 450.
TEST_F(ScriptRunnerUiTest, TapFailsWhenTheElementCannotTakeIt) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap Menu/Nothing", "t.td:1: no object at 'Menu/Nothing'"},
        {"tap Menu/Shop", "t.td:1: 'Menu/Shop' is covered by Menu/Popup at (200, 340)"},
        {"tap Menu/Locked", "t.td:1: 'Menu/Locked' is not interactable"},
        {"tap Menu/Settings/Close", "t.td:1: 'Menu/Settings/Close' is hidden (alpha 0)"},
        {"tap Menu/Toast/Ok", "t.td:1: 'Menu/Toast/Ok' does not take taps (a canvas group does not block raycasts)"},
        {"tap Menu/Off", "t.td:1: 'Menu/Off' is not active"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptied for each case, since the comparison below expects exactly one message.
        err.str("");
        const int before = Time::frameCount();
        EXPECT_FALSE(runner.RunLine(c.line, 1));
        EXPECT_EQ(err.str(), std::string(c.message) + "\n");
        EXPECT_EQ(Time::frameCount(), before) << "a refused tap presses nothing";
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScriptRunnerUiTest, TextPrintsTheWidgetsTextAsIs) {
    // The third line fails because the command looks at the named object only: Play's text sits on
    // its child Label. The two lines before it have printed by then.
    EXPECT_EQ(Run("text Menu/Play/Label\ntext Menu/Dim/Panel/Title\ntext Menu/Play\n"), 1);
    EXPECT_EQ(out.str(), "开始游戏\nPaused\n");
    EXPECT_EQ(err.str(), "t.td:3: 'Menu/Play' has no Text widget\n");
}

TEST_F(ScriptRunnerUiTest, UiPrintsTheEffectiveStateThroughNestedGroups) {
    // Alpha multiplies down the groups, and one group that is not interactable is enough to make
    // the title so. Off shows that visible also depends on active: it is false there although
    // alpha is 1.0.
    ASSERT_EQ(Run("ui Menu/Dim/Panel/Title\nui Menu/Settings/Close\nui Menu/Off\nui Menu/Play\n"), 0) << err.str();
    EXPECT_EQ(out.str(),
              R"({"active":true,"visible":true,"alpha":0.25,"interactable":false,"blocksRaycasts":true})" "\n"
              R"({"active":true,"visible":false,"alpha":0.0,"interactable":false,"blocksRaycasts":false})" "\n"
              R"({"active":false,"visible":false,"alpha":1.0,"interactable":true,"blocksRaycasts":true})" "\n"
              R"({"active":true,"visible":true,"alpha":1.0,"interactable":true,"blocksRaycasts":true})" "\n");
}

TEST_F(ScriptRunnerUiTest, TreePrintsEveryElementBelowThePathWithItsRectangleOnTheScreen) {
    // A parent is printed before its children, and rect is left, top, width, height. The title's
    // 100 by 100 box is centred, so it starts at (720 - 100) / 2 = 310 and (1280 - 100) / 2 = 590.
    // Dim stays interactable because Panel's setting reaches down, not up.
    ASSERT_EQ(Run("tree Menu/Dim\ntree Menu/Play\n"), 0) << err.str();
    EXPECT_EQ(out.str(),
              R"({"path":"Menu/Dim","name":"Dim","active":true,"visible":true,"alpha":0.5,"interactable":true,)"
              R"("rect":[0.0,0.0,720.0,1280.0]})" "\n"
              R"({"path":"Menu/Dim/Panel","name":"Panel","active":true,"visible":true,"alpha":0.25,"interactable":false,)"
              R"("rect":[0.0,0.0,720.0,1280.0]})" "\n"
              R"({"path":"Menu/Dim/Panel/Title","name":"Title","active":true,"visible":true,"alpha":0.25,)"
              R"("interactable":false,"rect":[310.0,590.0,100.0,100.0],"text":"Paused"})" "\n"
              R"({"path":"Menu/Play","name":"Play","active":true,"visible":true,"alpha":1.0,"interactable":true,)"
              R"("rect":[100.0,100.0,200.0,80.0],"widget":"button"})" "\n"
              R"({"path":"Menu/Play/Label","name":"Label","active":true,"visible":true,"alpha":1.0,"interactable":true,)"
              R"("rect":[100.0,100.0,200.0,80.0],"text":"开始游戏"})" "\n");
}

TEST_F(ScriptRunnerUiTest, TreeWithoutAPathListsEveryElementInHierarchyOrderHiddenAndInactiveOnesToo) {
    ASSERT_EQ(Run("tree\n"), 0) << err.str();
    std::vector<std::string> paths;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // The 8 skips the characters of "path":" itself, so start is the first character of the
        // value and the next quote ends it. This holds while no object name contains a quote.
        const auto start = line.find("\"path\":\"") + 8;
        paths.push_back(line.substr(start, line.find('"', start) - start));
    }
    // Siblings appear in the order the constructor created them, so adding or moving an element
    // there changes this list.
    EXPECT_EQ(paths, (std::vector<std::string>{"Menu", "Menu/Play", "Menu/Play/Label", "Menu/Shop", "Menu/Popup",
                                                "Menu/Locked", "Menu/Settings", "Menu/Settings/Close", "Menu/Toast",
                                                "Menu/Toast/Ok", "Menu/Off", "Menu/Dim", "Menu/Dim/Panel",
                                                "Menu/Dim/Panel/Title"}));
    EXPECT_EQ(Run("tree Menu/Nothing\n"), 1);
    EXPECT_EQ(err.str(), "t.td:1: no object at 'Menu/Nothing'\n");
}

}  // namespace

namespace {

// An overlay above the game (a platform dialog) holds the input: the game's buttons and keys go
// dead under it and come back when it lets go; the overlay itself reads the input as it came.
TEST_F(ScriptRunnerUiTest, AnOverlayHoldingTheInputKeepsTapsAndKeysFromTheGame) {
    Input::Capture("the test dialog");
    err.str("");
    // The refusal names the holder with the string given to Capture, in the place where a covering
    // element's path would stand.
    EXPECT_FALSE(runner.RunLine("tap Menu/Play", 1));
    EXPECT_EQ(err.str(), "t.td:1: 'Menu/Play' is covered by the test dialog\n");

    // Unlike tap, this succeeds under the overlay, because it only presses a point; the missing
    // click is what shows that the game got nothing.
    ASSERT_TRUE(runner.RunLine("tap-at 200 140", 2)) << err.str();
    EXPECT_TRUE(clicks.empty()) << "the press went to the overlay";

    Input::QueueKey(KeyCode::Escape, true);
    // A queued key shows up only after a step. The game-side queries must then stay false while
    // Raw reports the key.
    e.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::Raw::GetKeyDown(KeyCode::Escape));
    // Queued while the capture still holds; the frames run by the tap below take it in.
    Input::QueueKey(KeyCode::Escape, false);

    Input::ReleaseCapture();
    ASSERT_TRUE(runner.RunLine("tap Menu/Play", 3)) << err.str();
    // Exactly one click: the earlier press under the overlay is not delivered late.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(ScriptRunnerUiTest, APressConsumedAboveTheGameIsHiddenFromItForOneFrame) {
    Input::QueuePointer(ui::DrawToScreenPoint({200.f, 140.f}), true);
    e.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Called after the step, when the press is already this frame's input. It changes what the
    // plain query answers at once and leaves Raw alone.
    Input::ConsumePointer();  // a panel above the game takes this frame's press
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::Raw::GetMouseButtonDown(0));
    Input::QueuePointer(ui::DrawToScreenPoint({200.f, 140.f}), false);
    e.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "consuming lasts one frame";
}

}  // namespace
