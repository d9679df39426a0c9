/*
 * Drives the sidebar panel and its button components in a small scene, with taps and keys sent
 * through the engine's input queue, and reads the outcome from the objects and the log. A test
 * usually puts its objects into build and then calls Load; the scene builder makes the canvas and
 * runs build, and the scan after the load prepares and hides the panels. Because build runs inside
 * Load, it has to be set first. A panel under a canvas draws with its parent, while a standalone
 * one gets a canvas layer of its own, and several tests turn on that difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/platform/sidebar/AddSidebar.h"
#include "game/platform/sidebar/AddSidebarPanel.h"
#include "game/platform/sidebar/AddtoSidebar.h"
#include "game/platform/sidebar/CloseSidebar.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::GraphicRaycaster;
using engine::ui::RectTransform;
using engine::ui::UIFactory;

// The two texts differ in their tag, which lets a test tell whether the panel or the AddtoSidebar
// component ran the action.
constexpr const char* kSdkGone = "[AddSidebarPanel] SDK 已移除，侧边栏功能暂不可用";
constexpr const char* kComponentSdkGone = "[AddtoSidebar] SDK 已移除，侧边栏功能暂不可用";

// A scene with an overlay canvas, built by the test's own builder and loaded as a scene is, so
// the scan that runs after every scene load sees it.
class SidebarTest : public ::testing::Test {
protected:
    SidebarTest() {
        e.AddSystem(std::make_unique<engine::ui::EventSystem>());
        // The builder reads build when the scene loads, not when it is registered, so a test can
        // swap build and load again under the same name.
        engine::SceneManager::RegisterScene("Sidebar", [this](engine::Scene&) {
            canvas = UIFactory::CreateCanvas("Canvas");
            if (build) build();
        });
        // Installed before any test calls Load, since the scan works on scene loads that come
        // after it.
        AddSidebarPanel::InstallSceneScan();
    }

    void Load() {
        engine::SceneManager::LoadSceneNow("Sidebar");
        e.Step();
    }
    // The panel card: 400 x 300 in the middle of the screen, with its buttons.
    AddSidebarPanel* Panel(engine::Transform* parent, bool bindButtons = true) {
        GameObject* go = UIFactory::CreateObject("SidebarPanel", parent);
        // From x 160 to 560 and y 490 to 790, so the centre is (360, 640). The tap points and the
        // opener at y 1100 are chosen against these edges.
        RectTransform::Of(go)->Place({0.f, 0.f}, {160.f, 490.f}, {400.f, 300.f});
        auto* panel = go->AddComponent<AddSidebarPanel>();
        // Left unbound, the panel does not act on its buttons itself, so a test can give them to
        // the button components instead.
        if (bindButtons) {
            panel->addToSidebarButton = ButtonAt("AddToSidebar", go->transform(), {20.f, 20.f});
            panel->closeSidebarButton = ButtonAt("Close", go->transform(), {300.f, 220.f});
        }
        return panel;
    }
    static Button* ButtonAt(const char* name, engine::Transform* parent, Vector2 corner) {
        Button* b = UIFactory::CreateButton(name, parent);
        RectTransform::Of(b->gameObject())->Place({0.f, 0.f}, corner, {80.f, 60.f});
        return b;
    }
    void Tap(Vector2 p) {
        // Press and release are both queued before the one step, so a whole tap is handled in a
        // single frame.
        engine::Input::QueuePointer(p, true);
        engine::Input::QueuePointer(p, false);
        e.Step();
    }
    void TapOn(GameObject* go) { Tap(RectTransform::Of(go)->screenCenter()); }
    void Key(engine::KeyCode key) {
        // The release goes into a frame of its own, so the press is seen for one frame and the key
        // is up again before the next one.
        engine::Input::QueueKey(key, true);
        e.Step();
        engine::Input::QueueKey(key, false);
        e.Step();
    }
    static int Lines(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
        for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    engine::Engine e;
    engine::LogCapture log;
    // Usually captures the test's local variables by reference, so it must not run after the test
    // body has ended.
    std::function<void()> build;
    // Set anew by each load; a pointer kept from an earlier load belongs to the scene that was
    // replaced.
    Canvas* canvas = nullptr;
};

TEST_F(SidebarTest, AStandalonePanelThatStartsInactiveIsSetUpAndHiddenByTheSceneScan) {
    AddSidebarPanel* panel = nullptr;
    build = [&] {
        GameObject* holder = engine::CreateGameObject("Holder");
        // The holder gets a RectTransform but no Canvas, and having no canvas above it is what
        // makes the panel standalone.
        RectTransform::Of(holder);
        panel = Panel(holder->transform());
        // Inactive before the load ends, so the scan has to look at inactive objects too, or the
        // panel would get no layer before its first opening.
        panel->gameObject()->SetActive(false);
    };
    Load();
    GameObject* root = panel->gameObject();
    auto* layer = root->GetComponent<Canvas>();
    ASSERT_NE(layer, nullptr) << "a standalone panel gets a layer of its own";
    EXPECT_EQ(layer->renderMode, engine::ui::RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(layer->overrideSorting);
    EXPECT_EQ(layer->sortingOrder, 300);
    EXPECT_NE(root->GetComponent<GraphicRaycaster>(), nullptr);
    ASSERT_NE(root->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(root->GetComponent<CanvasGroup>()->alpha, 0.f);
    EXPECT_FALSE(root->activeSelf()) << "its inactive state is restored";
    EXPECT_FALSE(panel->IsPanelOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AddSidebarPanel] 场景加载后预初始化 1 个面板"));

    // Opening has to undo both ways of hiding: the inactive object and the alpha of 0.
    panel->OpenPanel();
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->GetComponent<CanvasGroup>()->alpha, 1.f);
}

TEST_F(SidebarTest, ANestedPanelLosesALeftoverTopmostLayerAndDrawsWithItsParent) {
    struct Case {
        const char* why;
        bool overrideSorting;
        int order;
        bool removed;
    };
    // Either sign is enough to remove the layer: override sorting at an order as low as 10, or an
    // order of 9000 without it. The last row has neither and keeps its canvas.
    const Case cases[] = {
        {"an overlay layer with override sorting covers the interface", true, 10, true},
        {"a sort order of 9000 or more does too", false, 9000, true},
        {"a plain nested layer is left alone", false, 5, false},
    };
    for (const Case& c : cases) {
        AddSidebarPanel* panel = nullptr;
        build = [&] {
            panel = Panel(canvas->transform());
            auto* leftover = panel->gameObject()->AddComponent<Canvas>();
            leftover->overrideSorting = c.overrideSorting;
            leftover->sortingOrder = c.order;
            panel->gameObject()->AddComponent<GraphicRaycaster>();
            panel->panelLayer = leftover;
        };
        // The last case expects no warning, so the lines of the two before it must be gone.
        log.Clear();
        Load();
        GameObject* root = panel->gameObject();
        EXPECT_EQ(root->GetComponent<Canvas>() == nullptr, c.removed) << c.why;
        EXPECT_EQ(root->GetComponent<GraphicRaycaster>() == nullptr, c.removed) << c.why;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "顶层 Canvas"), c.removed) << c.why;
        // Holds in the last row as well, where the canvas component stays on the object and only
        // the panel's reference to it is dropped.
        EXPECT_FALSE(panel->panelLayer) << c.why << ": a nested panel has no layer of its own";
        EXPECT_FALSE(root->activeSelf()) << c.why;
    }
}

TEST_F(SidebarTest, OpeningTwiceStaysOpenOnTopAndClosingAClosedPanelDoesNothing) {
    AddSidebarPanel* panel = nullptr;
    GameObject* later = nullptr;
    build = [&] {
        panel = Panel(canvas->transform());
        // Made after the panel, so the panel does not start out last. With just these two
        // children, opening turns the indices 0 and 1 into 1 and 0, and the second opening must
        // leave them so.
        later = UIFactory::CreateObject("DrawnAfter", canvas->transform());
    };
    Load();
    panel->OpenPanel();
    panel->OpenPanel();
    EXPECT_TRUE(panel->IsPanelOpen());
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), later->transform()->GetSiblingIndex() + 1)
        << "the nested panel moves last among its siblings";
    panel->ClosePanel();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Emptied after the real close, so that the count below belongs to the repeated one alone.
    log.Clear();
    panel->ClosePanel();
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(SidebarTest, TheBackKeyAlwaysClosesAndAnOutsideTapOnlyWhenAsked) {
    AddSidebarPanel* panel = nullptr;
    build = [&] { panel = Panel(canvas->transform()); };
    Load();
    const Vector2 outside{40.f, 40.f};
    // On the card but on neither button: (200, 640) lies above the first, which spans y 510 to
    // 570, and left of the second, which starts at x 460.
    const Vector2 inside{200.f, 640.f};

    panel->OpenPanel();
    Tap(outside);
    EXPECT_TRUE(panel->IsPanelOpen()) << "closeOnOutsideClick is off";
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(panel->IsPanelOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AddSidebarPanel] AddSidebarPanel面板已关闭"));

    panel->closeOnOutsideClick = true;
    panel->OpenPanel();
    Tap(inside);
    EXPECT_TRUE(panel->IsPanelOpen()) << "a tap inside the panel";
    Tap(outside);
    EXPECT_FALSE(panel->IsPanelOpen());
}

TEST_F(SidebarTest, TheSortingOrderSetBeforeTheLayerExistsIsAppliedAtTheNextOpen) {
    GameObject* holder = engine::CreateGameObject("Holder");
    RectTransform::Of(holder);
    GameObject* go = UIFactory::CreateObject("SidebarPanel", holder->transform());
    // Made inactive before the component is added, so that no layer exists yet when the sorting
    // order is set.
    go->SetActive(false);
    auto* panel = go->AddComponent<AddSidebarPanel>();
    panel->SetSortingOrder(450);
    EXPECT_EQ(go->GetComponent<Canvas>(), nullptr) << "only stored";
    // An unknown layer name costs a warning, but the canvas is still made, still takes the order
    // 450 and the panel still opens.
    panel->panelSortingLayerName = "NoSuchLayer";
    panel->OpenPanel();
    ASSERT_NE(go->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(go->GetComponent<Canvas>()->sortingOrder, 450);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AddSidebarPanel] 设置SortingLayer失败: "));
    EXPECT_TRUE(panel->IsPanelOpen());
}

TEST_F(SidebarTest, ThePanelsOwnButtonsOpenRunTheActionAndClose) {
    AddSidebarPanel* panel = nullptr;
    Button* opener = nullptr;
    build = [&] {
        opener = ButtonAt("Opener", canvas->transform(), {20.f, 1100.f});
        panel = Panel(canvas->transform());
        // The opener sits outside the panel, so its tap has to work while the panel's own object
        // is inactive.
        panel->addSidebarButton = opener;
    };
    Load();
    TapOn(opener->gameObject());
    ASSERT_TRUE(panel->IsPanelOpen());
    TapOn(panel->addToSidebarButton->gameObject());
    EXPECT_EQ(Lines(log, kSdkGone), 1);
    // The panel's own action leaves it open; closing takes the other button.
    EXPECT_TRUE(panel->IsPanelOpen());
    TapOn(panel->closeSidebarButton->gameObject());
    EXPECT_FALSE(panel->IsPanelOpen());
}

TEST_F(SidebarTest, OneTapOnAButtonComponentRunsItsActionOnceThoughBothRoutesLeadThere) {
    AddSidebarPanel* panel = nullptr;
    GameObject* opener = nullptr;
    AddtoSidebar* addTo = nullptr;
    GameObject* closer = nullptr;
    build = [&] {
        opener = ButtonAt("Opener", canvas->transform(), {20.f, 1100.f})->gameObject();
        // The panel is created on the next line, so the component has to find one that did not
        // exist when it was added.
        opener->AddComponent<AddSidebar>();  // finds the panel in the scene
        // Its buttons stay unbound, so every action below comes through the components.
        panel = Panel(canvas->transform(), false);
        addTo = ButtonAt("AddToSidebar", panel->transform(), {20.f, 20.f})->gameObject()->AddComponent<AddtoSidebar>();
        addTo->closePanelAfterExecute = true;
        // No button: the pointer route alone.
        closer = engine::ui::UIFactory::CreateImage("Close", panel->transform())->gameObject();
        RectTransform::Of(closer)->Place({0.f, 0.f}, {300.f, 220.f}, {80.f, 60.f});
        closer->AddComponent<CloseSidebar>()->targetPanel = panel;
    };
    Load();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[CloseSidebar] 未找到 Button"));

    TapOn(opener);
    EXPECT_TRUE(panel->IsPanelOpen());
    // A second OpenPanel would leave the panel just as open, so a doubled tap can only be seen in
    // the number of log lines.
    EXPECT_EQ(Lines(log, "[AddSidebarPanel] OpenPanel"), 1) << "one tap, one open";
    TapOn(closer);
    EXPECT_FALSE(panel->IsPanelOpen());

    TapOn(opener);
    // The tap reaches the component both by the Button's click and by the pointer event, and the
    // second must be dropped, or the line would appear twice.
    TapOn(addTo->gameObject());
    EXPECT_EQ(Lines(log, kComponentSdkGone), 1) << "one tap, one action";
    EXPECT_FALSE(panel->IsPanelOpen()) << "closePanelAfterExecute";
}

TEST_F(SidebarTest, AButtonComponentWithoutAPanelReportsItAndLeavesTheGameAlone) {
    GameObject* opener = nullptr;
    build = [&] { opener = ButtonAt("Opener", canvas->transform(), {20.f, 1100.f})->gameObject(); };
    Load();
    // Added after the load into a scene without a panel, so its search fails and the warning is
    // there before any tap.
    opener->AddComponent<AddSidebar>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AddSidebar] 场景中未找到 AddSidebarPanel"));
    // The tap has no panel to open: it must end in a logged error and not reach through the empty
    // reference.
    TapOn(opener);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[AddSidebar] 目标面板未设置"));
}

}  // namespace
}  // namespace game
