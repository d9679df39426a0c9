/*
 * Launches the start screen and checks the two controllers that open and close its policy panels.
 * The first is a singleton that fills empty panels with built-in texts and hides the consent row
 * while the game loads. The second, older one is created by hand beside it and is checked for
 * leaving consent alone. Tests that depend on a stored setting write it before the launch, and a
 * frame is stepped after a component is added so that its start-up work has run.
 */
#include <gtest/gtest.h>

#include "engine/text/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/platform/start/PrivacyPolicyManager.h"
#include "game/platform/start/PrivacyPolicyManagerKestrel.h"
#include "game/platform/start/StartScreenFixture.h"

namespace sdk::testing {
namespace {

using game::GameStartAgreement;
namespace LMSDK = game::LMSDK;
namespace Kestrel = game::Kestrel;

using engine::LogLevel;

class PrivacyInterface : public StartScreenFixture {
protected:
    static LMSDK::PrivacyPolicyManager* Manager() { return LMSDK::PrivacyPolicyManager::Instance(); }
};

TEST_F(PrivacyInterface, EmptyPolicyPanelsGetTheBuiltInChineseTexts) {
    LaunchStart();
    LMSDK::PrivacyPolicyManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->privacyPolicyContent.empty());
    EXPECT_EQ(manager->privacyPolicyText->text, manager->privacyPolicyContent);
    EXPECT_EQ(manager->termsOfServiceText->text, manager->termsOfServiceContent);
    EXPECT_NE(manager->privacyPolicyContent.find("个人信息"), std::string::npos) << "in Chinese";
    EXPECT_NE(manager->termsOfServiceContent.find("本协议"), std::string::npos) << "in Chinese";
}

TEST_F(PrivacyInterface, ATextAlreadyInThePanelIsKept) {
    LaunchStart();
    // The launch's own manager has to go first. While it lives, a second one removes itself, and
    // the fresh copy would not last long enough to be tested.
    engine::DestroyImmediate(Manager()->gameObject());
    auto* own = engine::ui::UIFactory::CreateText("Own", nullptr, "自定义");
    auto* empty = engine::ui::UIFactory::CreateText("Empty", nullptr, "");
    auto* manager = engine::CreateGameObject("Fresh")->AddComponent<LMSDK::PrivacyPolicyManager>();
    // Both texts are handed over before the next frame, which is when the manager looks at them.
    // The filled one must come through untouched and the empty one must receive the built-in
    // terms.
    manager->privacyPolicyText = own;
    manager->termsOfServiceText = empty;
    Frames(1);
    EXPECT_EQ(own->text, "自定义");
    EXPECT_EQ(empty->text, manager->termsOfServiceContent);
}

TEST_F(PrivacyInterface, TheInterfaceOutlivesTheSceneAndANewerCopyRemovesItself) {
    LaunchStart();
    LMSDK::PrivacyPolicyManager* first = Manager();
    engine::GameObject* second = engine::CreateGameObject("CarriedOver");
    second->AddComponent<LMSDK::PrivacyPolicyManager>();
    // The newer copy is gone after this step, so the count below is 1 and the instance is still
    // the first.
    E().Step();
    EXPECT_EQ(Manager(), first);
    EXPECT_EQ(engine::FindObjectsOfType<LMSDK::PrivacyPolicyManager>(true).size(), 1u);
    EXPECT_EQ(first->gameObject()->scene(), &E().persistentScene()) << "kept across scene loads";
}

TEST_F(PrivacyInterface, StoredConsentIsLoggedAndTheConsentRowHidesWhileTheGameLoads) {
    StoreBeforeLaunch(GameStartAgreement::ConsentKey, 1);
    LaunchStart();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[PrivacyPolicyManager] 检测到历史同意记录，跳过隐私弹窗"));
    EXPECT_TRUE(Manager()->privacyToggle->isOn());
    EXPECT_TRUE(Shown("PrivacyToggleArea"));
    // The loading panel is switched on by hand, so the row's hiding is tested without a sign-in.
    // The manager reacts on the following frame.
    Widget("LoadingPanel")->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Shown("PrivacyToggleArea"));
}

TEST_F(PrivacyInterface, DisagreeingInThePopupClosesItAndShowsTheConsentRow) {
    LaunchStart();
    Tap(kClosePanel);
    ASSERT_TRUE(Shown("WarningPopup"));
    Tap(kPopupDisagree);
    EXPECT_FALSE(Shown("WarningPopup"));
    EXPECT_TRUE(Shown("PrivacyToggleArea"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[PrivacyPolicyManager] User disagreed with privacy policy"));
}

// The older controller, passive while the game-center bridge is on.
TEST_F(PrivacyInterface, TheOlderControllerFindsItsWidgetsByNameAndOnlyOpensAndClosesPanels) {
    LaunchStart();
    engine::ui::Button* agree = Widget(kPopupAgree)->GetComponent<engine::ui::Button>();
    // Counted before the older controller exists, so a listener it added to the agree button would
    // show as a difference.
    const int agreeListeners = agree->onClick.listenerCount();
    auto* older = engine::CreateGameObject("Older")->AddComponent<Kestrel::UI::PrivacyPolicyManager>();
    // Opened by hand beforehand, otherwise the panel might be hidden already and the check on the
    // first frame would prove nothing.
    Widget("PrivacyPolicyPanel")->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Shown("PrivacyPolicyPanel")) << "it hides the panels on its first frame";
    EXPECT_EQ(agree->onClick.listenerCount(), agreeListeners) << "consent is not its business";

    Tap("PrivacyToggleArea/TermsButton");
    EXPECT_TRUE(Shown("TermsOfServicePanel"));
    older->HideTermsPanel();
    EXPECT_FALSE(Shown("TermsOfServicePanel"));
    older->ShowPrivacyPanel();
    EXPECT_TRUE(Shown("PrivacyPolicyPanel"));
    Tap(kClosePanel);
    EXPECT_FALSE(Shown("PrivacyPolicyPanel"));
    // The default of 0 makes an absent key and a stored 0 read alike; the test fails if opening or
    // closing panels recorded an agreement.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Kestrel::UI::PrivacyPolicyManager::AGREED_PREF_KEY, 0), 0);
}

}  // namespace
}  // namespace sdk::testing
