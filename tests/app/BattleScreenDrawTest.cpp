// The battle screen, and the screens around it, as the desktop draws them, in the window and in
// the offscreen screenshot: the game and the desktop backend together, as the application links
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "DesktopFixture.h"
#include "desktop/audio/SoundSynth.h"
#include "game/core/GameManager.h"
#include "game/settings/AudioManager.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/HomeView.h"
#include "game/ui/StoreView.h"
#include "game/ui/UIManager.h"

namespace {

using app_test::Picture;
using app_test::Rgba;

class BattleScreenDraw : public app_test::DesktopFixture {};

// Points of the 720 x 1280 screen where the battle screen must show its own colours.
struct Sample {
    const char* what;
    float x, y;
    // Takes a plain function pointer, so the lambdas in the table must capture nothing.
    bool (*looks)(Rgba);
};
const Sample kSamples[] = {
    {"the hit-point bar's red fill", 420.f, 128.f, [](Rgba c) { return c.r > 170 && c.g < 120 && c.b < 120; }},
    {"the cream card of the first row", 440.f, 900.f, [](Rgba c) { return c.r > 220 && c.g > 210 && c.b > 180; }},
    {"the grey buy button of a row out of reach", 680.f, 915.f,
     [](Rgba c) { return c.r > 110 && c.r < 190 && std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 30; }},
    {"the orange look of the selected tab", 40.f, 1205.f, [](Rgba c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 110; }},
    {"the wave banner", 240.f, 246.f, [](Rgba c) { return c.r > 200 && c.g > 80 && c.b < 90; }},
};

TEST_F(BattleScreenDraw, TheHudAndTheBoardAreDrawnInTheWindowAndInTheScreenshot) {
    game::GameManager::instance->uiManager->homeView->GoBattle();
    // The world's start coin spent: the first row is out of reach and its button greys.
    game::GameManager::instance->goldInGame = 0;
    Frames(30);  // the fade-in, in real frames

    const Picture window = Window();
    ASSERT_GT(window.width, 0);
    // Maps the table's points into the window: at 360 x 640 the scale is 0.5 and (440, 900) is
    // read at (220, 450). The next check holds both axes to the same scale, without which the y
    // coordinates would miss.
    const float scale = static_cast<float>(window.width) / 720.f;
    ASSERT_NEAR(static_cast<float>(window.height) / 1280.f, scale, 0.01f) << "a phone-shaped window";
    const Picture shot = Screenshot();
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);

    EXPECT_GT(window.Colours(), 300u) << "the window shows a picture, not a blank";
    EXPECT_GT(shot.Colours(), 300u) << "so does the screenshot";
    for (const Sample& s : kSamples) {
        const Rgba w = window.At(s.x * scale, s.y * scale);
        const Rgba o = shot.At(s.x, s.y);
        EXPECT_TRUE(s.looks(w)) << s.what << " in the window: " << w.r << "," << w.g << "," << w.b;
        EXPECT_TRUE(s.looks(o)) << s.what << " in the screenshot: " << o.r << "," << o.g << "," << o.b;
    }
}

// Opening the lucky chest fades the store out; the chest stands on the home screens' night sky,
// never on the bare green map of the world below them.
TEST_F(BattleScreenDraw, TheLuckyChestStandsOnTheHomeSkyNotOnTheWorldMap) {
    game::GameManager* gm = game::GameManager::instance;
    gm->LoadWorld();  // the map a battle left on, under the home screens
    gm->uiManager->homeTab->ChooseStore();
    Frames(30);
    gm->currentGem = 20;
    gm->uiManager->storeView->OpenChest();
    Frames(30);

    const Picture shot = Screenshot();
    ASSERT_EQ(shot.width, 720);
    for (const auto& [x, y] : {std::pair{360.f, 1040.f}, std::pair{40.f, 600.f}, std::pair{680.f, 160.f}}) {
        const Rgba c = shot.At(x, y);
        // Blue must lead green clearly and green must be dark: (20, 30, 60) passes as night sky,
        // while a map green such as (40, 120, 40) fails both halves.
        EXPECT_TRUE(c.b > c.g + 12 && c.g < 70) << "beside the chest at " << x << "," << y << ": " << c.r << "," << c.g
                                                << "," << c.b;
    }
}

TEST_F(BattleScreenDraw, EverySoundOfTheAudioManagerIsOneTheMixerSynthesises) {
    const game::AudioManager* audio = game::AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    const auto& clips = desktop::SoundSynth::ClipNames();
    for (const auto* source : {&audio->turretShotSfx, &audio->enemyDeathSfx, &audio->enemyAppearSfx, &audio->btnClickSfx,
                               &audio->upgradeSfx, &audio->gameOverSfx, &audio->goldRWSfx, &audio->tickSfx,
                               &audio->rwPopupSfx, &audio->flyingCoinSfx, &audio->swordAtkSfx, &audio->backgroundMusic}) {
        // Stops at an unset source, since the next line reads through it.
        ASSERT_TRUE(*source);
        const std::string& clip = (*source)->clip;
        EXPECT_NE(std::find(clips.begin(), clips.end(), clip), clips.end()) << clip;
        EXPECT_FALSE(desktop::SoundSynth::Synthesize(clip).empty()) << clip;
    }
}

}  // namespace
