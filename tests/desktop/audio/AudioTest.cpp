/*
 * Checks sound from the samples up: first the synthesised clips and their WAV encoding as plain
 * data, then audio sources played through the mixer backend on SDL's dummy device, and last the
 * cases with no sound device or no controller. The mixer tests need an engine first, then
 * InstallAudio, which makes the mixer the current backend, and UninstallAudio at the end. SDL
 * picks its driver from the environment, so each of these tests depends on the variable set before
 * the device opens.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "desktop/audio/ControllerHaptics.h"
#include "desktop/audio/DesktopAudio.h"
#include "desktop/audio/MixerAudioBackend.h"
#include "desktop/audio/SoundSynth.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"

namespace {

using desktop::SoundSynth;

TEST(SoundSynth, EveryClipIsAudibleAndStartsAndEndsQuietly) {
    for (const std::string& name : SoundSynth::ClipNames()) {
        const auto samples = SoundSynth::Synthesize(name);
        ASSERT_FALSE(samples.empty()) << name;
        // The peak is taken over absolute values, so a clip that swings mostly negative is
        // measured as well. The end samples must lie near zero because a jump from silence is
        // heard as a click.
        float peak = 0.f;
        for (float s : samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.f) << name << " would clip";
        EXPECT_LT(std::fabs(samples.front()), 0.05f) << name << " starts with a click";
        EXPECT_LT(std::fabs(samples.back()), 0.05f) << name << " ends with a click";
        const double seconds = double(samples.size()) / SoundSynth::kSampleRate;
        // Four bars of four beats at half a second each make 8 seconds.
        if (name == SoundSynth::kMusic) {
            EXPECT_NEAR(seconds, 8.0, 0.01) << "four bars at 120 beats a minute";
        } else {
            EXPECT_GT(seconds, 0.02) << name;
            EXPECT_LT(seconds, 2.0) << name << " is an effect, not a track";
        }
    }
    // An unknown name gives an empty result, not an error, so callers can test for it.
    EXPECT_TRUE(SoundSynth::Synthesize("no-such-clip").empty());
}

TEST(SoundSynth, ClipsAreDistinctAndTheSameEveryRun) {
    EXPECT_EQ(SoundSynth::Synthesize("explosion"), SoundSynth::Synthesize("explosion")) << "noise is seeded";
    EXPECT_NE(SoundSynth::Synthesize("coin"), SoundSynth::Synthesize("upgrade"));
    EXPECT_NE(SoundSynth::Synthesize("victory"), SoundSynth::Synthesize("defeat"));
}

TEST(SoundSynth, WavHeaderDescribesSixteenBitMono) {
    const std::vector<float> samples = {0.f, 1.f, -1.f, 0.5f};
    const auto wav = SoundSynth::EncodeWav(samples, 22050);
    // The header takes 44 bytes, and four samples of two bytes each follow.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    // WAV fields are little-endian, so they are put together byte by byte, whatever the machine's
    // own order.
    auto u16 = [&](size_t at) { return wav[at] | (wav[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    EXPECT_EQ(u16(22), 1);       // mono
    EXPECT_EQ(u32(24), 22050u);  // rate
    EXPECT_EQ(u16(34), 16);      // bits
    EXPECT_EQ(u32(40), 8u);      // data bytes
    // Data starts at byte 44, so the second sample, 1.0, sits at 46 and the third, -1.0, at 48.
    // Full scale is 32767 both ways; -32768 is not used.
    EXPECT_EQ(int16_t(u16(46)), 32767);
    EXPECT_EQ(int16_t(u16(48)), -32767);
}

class MixerAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override { ASSERT_TRUE(desktop::InstallAudio()) << "the dummy driver opens a device"; }
    void TearDown() override { desktop::UninstallAudio(); }

    // The cast holds only between a successful InstallAudio and UninstallAudio, while the mixer is
    // the current backend.
    desktop::MixerAudioBackend& backend() { return static_cast<desktop::MixerAudioBackend&>(engine::AudioBackend::Current()); }
    // Creates a game object named after the clip, with a source that has not started to play.
    // Tests use the pointer but do not free it.
    engine::AudioSource* Source(const char* clip, bool loop = false) {
        auto* s = engine::CreateGameObject(clip)->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // Polls every 10 ms for at most 300 rounds, about 3 seconds, which is longer than the 2
    // seconds allowed to an effect. The last call to done gives the verdict, so a timeout returns
    // false.
    static bool WaitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }

    // Built before SetUp and destroyed after TearDown, so it exists for as long as the audio is
    // installed.
    engine::Engine engine;
};

TEST_F(MixerAudio, SourcesPlayOnTheDummyDeviceAndOneShotsEnd) {
    EXPECT_EQ(backend().device().driver(), "dummy");
    engine::AudioSource* shot = Source("shot");
    engine::AudioSource* music = Source("music", /*loop=*/true);
    shot->Play();
    music->Play();
    EXPECT_TRUE(shot->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NE(backend().ChannelOf(shot->GetInstanceID()), backend().ChannelOf(music->GetInstanceID()));

    EXPECT_TRUE(WaitUntil([&] { return !shot->isPlaying(); })) << "a one-shot clip ends by itself";
    EXPECT_TRUE(music->isPlaying()) << "a loop goes on";
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(MixerAudio, PlayingAgainRestartsOnTheSameChannelAndVolumeFollows) {
    engine::AudioSource* click = Source("alarm");
    click->SetVolume(0.5f);
    click->Play();
    const int channel = backend().ChannelOf(click->GetInstanceID());
    ASSERT_GE(channel, 0);
    // Passing -1 asks for the volume without changing it. The mixer's maximum is 128, so 0.5 gives
    // 64 and 0.25 gives 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    click->Play();
    EXPECT_EQ(backend().ChannelOf(click->GetInstanceID()), channel) << "restarted, not doubled";
    click->SetVolume(0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    click->SetMute(true);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(MixerAudio, ManySourcesAtOnceGetChannelsAndUnknownClipsStaySilent) {
    std::vector<engine::AudioSource*> sources;
    // Forty looping sources are far more than the eight channels SDL_mixer starts with, so the
    // backend has to find more.
    for (int i = 0; i < 40; ++i) sources.push_back(Source("music", true));
    for (auto* s : sources) s->Play();
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());

    // Capturing starts after the forty sources, so the count covers the misspelt clip alone: two
    // plays, one warning.
    engine::LogCapture log;
    engine::AudioSource* typo = Source("shoot");
    typo->Play();
    typo->Play();
    EXPECT_FALSE(typo->isPlaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("shoot"));
}

// The battle scene starts its music while it loads, before the window opens the sound device.
TEST(MixerAudioInstalledLate, MusicStartedBeforeTheDeviceOpensIsHeard) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine;
    auto* music = engine::CreateGameObject("Music")->AddComponent<engine::AudioSource>();
    music->clip = "music";
    music->loop = true;
    music->Play();
    ASSERT_TRUE(desktop::InstallAudio());
    auto& mixer = static_cast<desktop::MixerAudioBackend&>(engine::AudioBackend::Current());
    EXPECT_GE(mixer.ChannelOf(music->GetInstanceID()), 0);
    EXPECT_TRUE(music->isPlaying());
    desktop::UninstallAudio();
}

TEST(MixerAudioWithoutDevice, StartsQuietlyAndEveryCallIsHarmless) {
    // No driver has this name, so opening the device must fail. The last line of the test puts the
    // dummy driver back for tests that run later in this process.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    engine::Engine engine;
    engine::LogCapture log;
    EXPECT_FALSE(desktop::InstallAudio());
    EXPECT_TRUE(log.Contains("without sound"));
    auto* s = engine::CreateGameObject("Sfx")->AddComponent<engine::AudioSource>();
    s->clip = "coin";
    s->Play();
    s->SetVolume(0.3f);
    EXPECT_FALSE(s->isPlaying());
    s->Stop();
    desktop::SuspendAudio(true);
    desktop::SuspendAudio(false);
    desktop::UninstallAudio();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(ControllerHaptics, WithoutAControllerPresetsDoNothing) {
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
    desktop::ControllerHaptics haptics;
    // Real hardware would make the expectations below false, so the test is skipped there.
    if (haptics.hasController()) GTEST_SKIP() << "a game controller is connected";
    haptics.Play(engine::HapticType::LightImpact);
    haptics.Play(engine::HapticType::MediumImpact);
    EXPECT_FALSE(haptics.hasController());
}

}  // namespace
