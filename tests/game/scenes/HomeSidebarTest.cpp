/*
 * Drives the sidebar button, its panel and the store in a launched game, through queued pointer
 * and key input and direct calls to the home tabs. Each test starts from a home screen that has
 * run for 30 frames. A tap first passes the UI's own tap check, so a button that cannot be tapped
 * fails with its path and the reason. Results are read from the panel's state, the captured log
 * and the engine's quit request.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "game/core/GameFixture.h"
#include "game/platform/sidebar/AddSidebarPanel.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/StoreView.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// The home screen's sidebar button and its panel in the battle scene's canvas.
class HomeSidebarTest : public testing::GameFixture {
protected:
    void SetUp() override {
        Launch();
        Frames(30);  // the home screen has faded in
    }
    // Press and release are queued at one point before a single frame, which sees a whole click. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void Tap(const std::string& path) {
        engine::GameObject* go = engine::FindGameObjectByPath(path);
        ASSERT_NE(go, nullptr) << path;
        const auto check = engine::ui::UIQuery::CheckTap(go);
        ASSERT_TRUE(check.ok()) << path << " " << check.error;
        engine::Input::QueuePointer(check.pointerPoint, true);
        engine::Input::QueuePointer(check.pointerPoint, false);
        Frames(1);
    }
    static AddSidebarPanel* Panel() { return engine::FindObjectOfType<AddSidebarPanel>(true); }
    static engine::GameObject* Button() { return engine::FindGameObjectByPath("Canvas/HomeView/AddSidebarButton"); }

    // Built with the fixture, before SetUp runs, so it also holds the lines logged during the
    // launch, which the check for unbound buttons needs.
    engine::LogCapture log;
};

TEST_F(HomeSidebarTest, TheButtonOpensTheNestedPanelOnceInChineseAndItsButtonsWork) {
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->IsPanelOpen()) << "set up and hidden at the scene load";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "未设置")) << "every button of the panel is bound";
    Tap("Canvas/HomeView/AddSidebarButton");
    ASSERT_TRUE(Panel()->IsPanelOpen());
    size_t opens = 0;
    // Each matching line adds 1, so two handlers answering the same tap would give 2.
    for (const auto& line : log.Lines()) opens += line.find("[AddSidebarPanel] OpenPanel") != std::string::npos;
    EXPECT_EQ(opens, 1u) << "the button and the pointer lead to one open";
    const auto* title = engine::FindGameObjectByPath("Canvas/SidebarPanel/Panel/Ribbon/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::ui::Text>()->text, "添加到侧边栏");
    EXPECT_EQ(Panel()->transform()->GetSiblingIndex(), Panel()->transform()->parent()->childCount() - 1)
        << "drawn over every view";

    Tap("Canvas/SidebarPanel/Panel/Body/AddToSidebarButton");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AddSidebarPanel] SDK 已移除，侧边栏功能暂不可用"));
    Tap("Canvas/SidebarPanel/Panel/CloseButton");
    EXPECT_FALSE(Panel()->IsPanelOpen());
}

// The back key at home saves and leaves, unless the panel is open: then it only closes the panel.
TEST_F(HomeSidebarTest, TheBackKeyWithThePanelOpenOnlyClosesThePanel) {
    // Down and up fall in separate frames, so a second call is a new press and not a key still
    // held.
    const auto back = [this] {
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        Frames(1);
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        Frames(1);
    };
    Tap("Canvas/HomeView/AddSidebarButton");
    ASSERT_TRUE(Panel()->IsPanelOpen());
    back();
    EXPECT_FALSE(Panel()->IsPanelOpen());
    EXPECT_FALSE(E().quitRequested()) << "the press that closed the panel does nothing else";
    back();
    EXPECT_TRUE(E().quitRequested()) << "the next press is home's again";
}

TEST_F(HomeSidebarTest, TheStoreHidesTheButtonAsAPlatformEditionsAndBringsItBack) {
    StoreView* store = gm->uiManager->storeView.get();
    ASSERT_EQ(store->lumoButtons.size(), 1u);
    EXPECT_EQ(store->lumoButtons[0].get(), Button());
    gm->uiManager->homeTab->ChooseStore();
    Frames(30);
    // Button() searches by path again, so the lookup has to find the object while it is inactive.
    EXPECT_FALSE(Button()->activeSelf());
    gm->uiManager->homeTab->ChooseHome();
    Frames(30);
    EXPECT_TRUE(Button()->activeSelf());
}

}  // namespace
}  // namespace game
