// The audio manager and the settings screen: volumes, the two switches, the language label, the
// rate and quit buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScene.h"
#include "game/settings/AudioManager.h"
#include "game/ui/SettingView.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/UiFixture.h"
#include "game/ui/UpgradeItem.h"

namespace game {
namespace {

// Opens the settings over a running battle and works them as a player does, by taps and pointer
// input on scene paths, then reads the outcome from the audio manager, the labels, the recorded
// sounds and haptics, and the store. OpenInBattle comes first in the tests that use the screen;
// those on the sound table and the single audio manager need only the launched scene. A few steps
// call the view or the manager directly, where no widget is tapped.
class SettingViewTest : public testing::UiFixture {
protected:
    SettingView& View() { return *Ui().settingView; }
    AudioManager& Audio() { return *AudioManager::instance; }
    // Goes by way of the home view, because the settings button tapped here belongs to the battle
    // screen. Each wait of 0.25 s lets a view change finish before the next tap or check.
    void OpenInBattle() {
        Ui().homeView->GoBattle();
        Seconds(0.25);
        Tap("Canvas/GameView/SettingBtn");
        Seconds(0.25);
    }
    static constexpr const char* kBody = "Canvas/SettingView/Panel/Body/";
};

TEST_F(SettingViewTest, EverySoundHasItsSourceAndPlaysByIdentifier) {
    const struct {
        // Qualified because inside the fixture plain Audio finds the member function Audio(). The
        // rows can write Audio::Button, since lookup before :: ignores functions.
        game::Audio id;
        const char* clip;
    } cases[] = {{Audio::Button, "click"},      {Audio::BgMusic, "music"},    {Audio::GoldRW, "victory"},
                 {Audio::Tick, "tick"},         {Audio::PopupShow, "popup"},  {Audio::TowerShot, "shot"},
                 {Audio::EnemyDeath, "explosion"}, {Audio::EnemyAppear, "spawn"}, {Audio::Upgrade, "upgrade"},
                 {Audio::GameOver, "defeat"}};
    // Ties the table to the map: a sound added to the map without a row here fails the test
    // instead of going unchecked.
    ASSERT_EQ(AudioManager::audioMap().size(), std::size(cases));
    for (const auto& c : cases) {
        // Compared with a count taken just before, as a clip may have played already while the
        // scene started.
        const int before = audio->PlayCount(c.clip);
        Audio().PlaySound(c.id);
        EXPECT_EQ(audio->PlayCount(c.clip), before + 1) << c.clip;
    }
    Audio().PlaySound(static_cast<game::Audio>(42));  // no source: nothing, no crash
    EXPECT_TRUE(Audio().backgroundMusic->loop);
    EXPECT_TRUE(Audio().isVibration);
    EXPECT_TRUE(Audio().isAlarm);
}

TEST_F(SettingViewTest, OneAudioManagerLivesAcrossSceneLoads) {
    AudioManager* first = AudioManager::instance;
    engine::SceneManager::LoadSceneNow(kGameSceneName);
    // Gives the manager that came with the reloaded scene time to remove itself before the copies
    // are counted.
    Frames(2);
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_EQ(engine::FindObjectsOfType<AudioManager>(true).size(), 1u) << "the second copy removed itself";
    EXPECT_TRUE(AudioManager::Exists());
}

TEST_F(SettingViewTest, TheSoundSliderSetsEveryEffectAndLeavesTheMusic) {
    OpenInBattle();
    View().soundSlider->SetValue(0.25f);
    // The sound slider reaches the sources in soundList; the music, still at 1 on the next line,
    // is driven by its own slider.
    for (const auto& source : Audio().soundList) EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_FLOAT_EQ(Audio().backgroundMusic->volume(), 1.f);
    View().musicSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Audio().backgroundMusic->volume(), 0.5f);
    // Still 0.25 after the music moved to 0.5, so neither slider touches the other's volume.
    EXPECT_FLOAT_EQ(Audio().btnClickSfx->volume(), 0.25f);

    // Switching on sets full volume, not the slider's last value: the effects go from 0.25 to 1,
    // and the music below from 0 to 1 rather than back to 0.5.
    Audio().ToogleSound(true);
    EXPECT_FLOAT_EQ(Audio().upgradeSfx->volume(), 1.f);
    // The win sound silences the music, which stays at 0 until it is switched on again.
    Audio().PlayWin();
    EXPECT_FLOAT_EQ(Audio().backgroundMusic->volume(), 0.f);
    Audio().ToogleMusic(true);
    EXPECT_FLOAT_EQ(Audio().backgroundMusic->volume(), 1.f);
}

TEST_F(SettingViewTest, TheVolumeSlidersFollowAFingerAlongTheirTrack) {
    OpenInBattle();
    // The knob travels along the slide area: a point at a fraction of it is that volume.
    auto at = [](const char* slider, float fraction) {
        const engine::GameObject* area =
            engine::FindGameObjectByPath(std::string(kBody) + slider + "/Handle Slide Area");
        EXPECT_NE(area, nullptr) << slider;
        // Measured on the knob's slide area, not on the whole slider. With x = 100 and width =
        // 200, a fraction of 0.25 gives 150 and -0.05 gives 90, which is left of the area.
        const engine::Rect r = engine::ui::RectTransform::Of(const_cast<engine::GameObject*>(area))->screenRect();
        return engine::Vector2{r.x + fraction * r.width, r.y + r.height / 2.f};
    };
    // The second argument is the button: true presses, nullopt moves with the button as it was,
    // false releases. A frame follows each event so that the slider sees press, drag and release
    // one after another.
    engine::Input::QueuePointer(at("MusicSlider", 0.25f), true);
    Frames(1);
    EXPECT_NEAR(Audio().backgroundMusic->volume(), 0.25f, 0.02f) << "a press sets the volume where it lands";
    engine::Input::QueuePointer(at("MusicSlider", 0.75f), std::nullopt);
    Frames(1);
    engine::Input::QueuePointer(at("MusicSlider", 0.75f), false);
    Frames(1);
    EXPECT_NEAR(Audio().backgroundMusic->volume(), 0.75f, 0.02f) << "a drag follows the finger";
    EXPECT_FLOAT_EQ(Audio().btnClickSfx->volume(), 1.f);

    // A press on the track's far ends, beside the knob's travel, gives silence and full volume.
    Tap(std::string(kBody) + "SoundSlider");
    // The tap in the middle first takes the effects from 1 to about 0.5, and the press beyond the
    // left end then has to bring them to exactly 0, clamped rather than negative.
    EXPECT_NEAR(Audio().upgradeSfx->volume(), 0.5f, 0.02f);
    engine::Input::QueuePointer(at("SoundSlider", -0.05f), true);
    Frames(1);
    engine::Input::QueuePointer(at("SoundSlider", -0.05f), false);
    Frames(1);
    EXPECT_FLOAT_EQ(Audio().upgradeSfx->volume(), 0.f);
    EXPECT_NEAR(Audio().backgroundMusic->volume(), 0.75f, 0.02f);
}

TEST_F(SettingViewTest, TheSwitchesFlipWithAClickAndShowTheirLook) {
    OpenInBattle();
    EXPECT_TRUE(View().virOn->activeSelf());
    EXPECT_FALSE(View().virOff->activeSelf());
    const int clicks = audio->PlayCount("click");
    Tap(std::string(kBody) + "VibrationSwitch");
    EXPECT_FALSE(Audio().isVibration);
    EXPECT_FALSE(View().virOn->activeSelf());
    EXPECT_TRUE(View().virOff->activeSelf());
    Tap(std::string(kBody) + "AlarmSwitch");
    EXPECT_FALSE(Audio().isAlarm);
    EXPECT_TRUE(View().alarmOff->activeSelf());
    EXPECT_EQ(audio->PlayCount("click"), clicks + 2);

    // No vibration on a purchase while it is off; back on, it buzzes again.
    gm->goldInGame = 1000;
    // The settings lie over the board and have to be gone before the buy button can take the tap.
    View().HideView();
    Seconds(0.25);
    Tap("Canvas/GameView/MainBoard/AttackPage/Content/ATK/BuyButton");
    EXPECT_EQ(haptics->Count(engine::HapticType::LightImpact), 0);
    // Called directly, as the switch is hidden along with the view. The count of 1 below then
    // belongs to the second purchase alone.
    View().ToggleVir();
    Tap("Canvas/GameView/MainBoard/AttackPage/Content/ATK/BuyButton");
    EXPECT_EQ(haptics->Count(engine::HapticType::LightImpact), 1);
}

TEST_F(SettingViewTest, TheLabelsAndTheLanguageReadInChinese) {
    OpenInBattle();
    // The texts are written out rather than fetched from the localization table, so a wrong entry
    // in the table fails here too.
    EXPECT_EQ(View().settingTxt->text, "设置");
    EXPECT_EQ(View().musicTxt->text, "音乐");
    EXPECT_EQ(View().soundTxt->text, "音效");
    EXPECT_EQ(View().vibrationTxt->text, "振动");
    EXPECT_EQ(View().alarmTxt->text, "提醒");
    EXPECT_EQ(View().rateTxt->text, "评价游戏");
    EXPECT_EQ(View().quitGameTxt->text, "退出");
    EXPECT_EQ(View().langTxt->text, "简体中文");
    EXPECT_EQ(View().langImg->sprite, "flag_cn");
    Tap(std::string(kBody) + "LanguageButton");
    EXPECT_EQ(View().langTxt->text, "简体中文") << "the one language stays";
}

TEST_F(SettingViewTest, RateOpensTheStorePageOfThisGame) {
    OpenInBattle();
    Tap(std::string(kBody) + "RateButton");
    EXPECT_EQ(engine::Application::lastOpenedURL(), std::string(SettingView::kStorePage) + engine::Application::identifier());
}

TEST_F(SettingViewTest, QuitInABattleSavesAndGoesHomeAtNormalSpeed) {
    OpenInBattle();
    // Set to double speed so that the reset to 1 on quitting shows.
    engine::Time::SetTimeScale(2.f);
    // Changed in memory only; the store can hold 3 after the tap only if quitting saved it.
    gm->remainRetrive = 3;
    Tap(std::string(kBody) + "QuitButton");
    EXPECT_EQ(store_->GetInt("RemainRetrive"), 3) << "saved before leaving";
    EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // The same button ends the whole game after GAME_OVER, as the next test shows; from a running
    // battle it only goes home.
    EXPECT_FALSE(E().quitRequested());
    Seconds(0.25);
    EXPECT_TRUE(Hidden(Ui().settingView.get()));
    EXPECT_TRUE(Shown(Ui().homeView.get()));
}

TEST_F(SettingViewTest, QuitAfterTheTurretFellSavesAndLeavesTheGame) {
    OpenInBattle();
    // This state alone sends the quit button down the other path: it asks the engine to quit
    // instead of opening the home view.
    gm->currentState = GAME_STATE::GAME_OVER;
    gm->currentGold = 321;
    Tap(std::string(kBody) + "QuitButton");
    EXPECT_EQ(store_->GetInt("Gold"), 321);
    EXPECT_TRUE(E().quitRequested()) << "no exit dialog before consent: the game quits";
}

TEST_F(SettingViewTest, TheCloseButtonHidesTheSettings) {
    OpenInBattle();
    // Makes sure the view was up, so that finding it hidden at the end is the close button's
    // doing.
    ASSERT_TRUE(Shown(Ui().settingView.get()));
    Tap("Canvas/SettingView/Panel/CloseButton");
    Seconds(0.25);
    EXPECT_TRUE(Hidden(Ui().settingView.get()));
}

}  // namespace
}  // namespace game
