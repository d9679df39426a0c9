/*
 * Checks audio sources by driving them through engine frames and reading back what a recording
 * backend noted. The fixture installs a fresh recorder beside a live engine, and the tests build
 * sources, call Play, Stop or the setters, and step frames so that clips run out at 1/60 s a
 * frame. They then compare the sources' own state with the recorded calls. The backend is global
 * state, so the fixture's destructor puts the built-in one back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

using Call = NullAudioBackend::Call;

class AudioSourceTest : public ::testing::Test {
protected:
    // Install takes ownership and returns the backend now in use, so `audio` is a borrowed
    // pointer. `e` is declared first and therefore already exists here.
    AudioSourceTest() : audio(static_cast<NullAudioBackend*>(AudioBackend::Install(std::make_unique<NullAudioBackend>()))) {}
    // The destructor body runs before the members are destroyed, so the swap happens while the
    // engine is still alive.
    ~AudioSourceTest() override { AudioBackend::Install(nullptr); }

    AudioSource* Source(const char* clip, bool loop = false) {
        auto* s = CreateGameObject(clip)->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }

    Engine e;
    NullAudioBackend* audio;
};

}  // namespace

TEST_F(AudioSourceTest, PlayRestartsTheSourceAndIsRecorded) {
    AudioSource* shot = Source("turret_shot");
    shot->SetVolume(0.6f);
    audio->SetClipLength("turret_shot", 0.5);
    e.Step();
    shot->Play();
    EXPECT_TRUE(shot->isPlaying());
    e.StepFrames(20);
    shot->Play();  // a second shot while the first still sounds starts it over
    e.StepFrames(20);
    EXPECT_TRUE(shot->isPlaying());  // 0.33 s after the restart
    // 20 + 11 frames make 31/60 = 0.517 s since the restart, just past the 0.5 s clip. Counted
    // from the first shot the clip would have ended at frame 31, before the check above.
    e.StepFrames(11);
    EXPECT_FALSE(shot->isPlaying());

    auto plays = audio->Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "turret_shot");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].frame, 1);
    EXPECT_EQ(plays[1].frame, 21);
    EXPECT_EQ(plays[0].source, plays[1].source);
    EXPECT_EQ(audio->PlayCount("turret_shot"), 2);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndAClipRunsOnRealTime) {
    AudioSource* music = Source("bg_music", true);
    AudioSource* tick = Source("tick");
    audio->SetClipLength("tick", 0.25);
    Time::SetTimeScale(0.f);  // sounds are not slowed down with the game
    music->Play();
    tick->Play();
    // 30 frames are 0.5 s of real time, twice the length of `tick`, while scaled time stands
    // still.
    e.StepFrames(30);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(tick->isPlaying());
    music->Stop();
    music->Stop();  // already stopped: nothing more reaches the backend
    EXPECT_FALSE(music->isPlaying());
    int stops = 0;
    // The comparison adds 1 for a Stop record and 0 otherwise. The total of 1 also shows that
    // `tick` running out by itself leaves no Stop record.
    for (const auto& r : audio->records()) stops += r.call == Call::Stop;
    EXPECT_EQ(stops, 1);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachWhatIsPlaying) {
    AudioSource* sfx = Source("upgrade");
    // Volumes are clamped to 0..1: 1.7 becomes 1 and -1 becomes 0, which is why exact comparison
    // works here.
    sfx->SetVolume(1.7f);
    EXPECT_EQ(sfx->volume(), 1.f);
    sfx->SetVolume(-1.f);
    EXPECT_EQ(sfx->volume(), 0.f);
    sfx->SetVolume(0.8f);
    sfx->SetMute(true);
    sfx->Play();
    EXPECT_EQ(audio->records().back().volume, 0.f);  // heard at 0, volume kept
    EXPECT_FLOAT_EQ(sfx->volume(), 0.8f);
    sfx->SetMute(false);
    EXPECT_EQ(audio->records().back().call, Call::SetVolume);
    EXPECT_FLOAT_EQ(audio->records().back().volume, 0.8f);
    sfx->SetVolume(0.3f);
    EXPECT_EQ(audio->records().back().clip, "upgrade");
    EXPECT_FLOAT_EQ(audio->records().back().volume, 0.3f);
}

TEST_F(AudioSourceTest, AnInactiveSourceIsSilent) {
    LogCapture log;
    AudioSource* coin = Source("flying_coin");
    coin->Play();
    coin->gameObject()->SetActive(false);  // deactivating stops it
    EXPECT_FALSE(coin->isPlaying());
    EXPECT_EQ(audio->records().back().call, Call::Stop);

    // Taken after the Stop record. The later size checks therefore also prove that reactivating
    // the object and disabling the silent source record nothing.
    const size_t before = audio->records().size();
    coin->Play();
    EXPECT_EQ(audio->records().size(), before);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled audio source"));

    coin->gameObject()->SetActive(true);
    coin->SetEnabled(false);
    coin->Play();
    EXPECT_EQ(audio->records().size(), before);

    AudioSource* nothing = Source("");
    nothing->Play();  // no clip: nothing to play
    EXPECT_FALSE(nothing->isPlaying());
    EXPECT_EQ(audio->records().size(), before);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWheneverTheSourceIsEnabled) {
    GameObject* go = CreateGameObject("music");
    // The object is switched off before the component is added, so the fields can be set before
    // the source is first enabled. Each later switch from inactive to active starts the clip
    // without a frame being stepped.
    go->SetActive(false);
    auto* music = go->AddComponent<AudioSource>();
    music->clip = "bg_music";
    music->loop = true;
    music->playOnAwake = true;
    EXPECT_EQ(audio->PlayCount("bg_music"), 0);
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(audio->PlayCount("bg_music"), 2);
    EXPECT_TRUE(audio->records().back().loop);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceStopsIt) {
    AudioSource* music = Source("bg_music", true);
    music->Play();
    // The id is read beforehand because the component must not be touched once the destroy has
    // gone through.
    const int id = music->GetInstanceID();
    Destroy(music->gameObject());
    e.Step();
    EXPECT_FALSE(audio->IsPlaying(id));
    EXPECT_EQ(audio->records().back().call, Call::Stop);
}

TEST_F(AudioSourceTest, WhatStillSoundsGoesOnInABackendInstalledLater) {
    AudioSource* music = Source("bg_music", true);
    AudioSource* jingle = Source("jingle");
    AudioSource* click = Source("click");
    AudioSource* stopped = Source("wind", true);
    AudioSource* muted = Source("rain", true);
    audio->SetClipLength("jingle", 5.0);
    audio->SetClipLength("click", 0.05);
    music->SetVolume(0.4f);
    muted->SetMute(true);
    for (AudioSource* s : {music, jingle, click, stopped, muted}) s->Play();
    stopped->Stop();
    music->clip = "boss_music";  // read by the next Play, not by what is playing
    e.StepFrames(6);             // 0.1 s: the click is over

    auto* later = static_cast<NullAudioBackend*>(AudioBackend::Install(std::make_unique<NullAudioBackend>()));
    // Of five sources started, `wind` was stopped and `click` ran out after 0.05 s, so three plays
    // are handed over, in the order they were started. They carry the clip, loop flag and volume
    // in force, hence "bg_music" although the field already says "boss_music".
    const auto plays = later->Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].source, music->GetInstanceID());
    EXPECT_EQ(plays[0].clip, "bg_music");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_EQ(plays[1].clip, "jingle");
    EXPECT_FALSE(plays[1].loop);
    EXPECT_EQ(plays[2].clip, "rain");
    EXPECT_EQ(plays[2].volume, 0.f) << "muted it stays";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(click->isPlaying());

    // Stopping reaches the backend it now plays on; a source gone is not carried further.
    music->Stop();
    EXPECT_EQ(later->records().back().call, Call::Stop);
    Destroy(jingle->gameObject());
    e.Step();
    auto* third = static_cast<NullAudioBackend*>(AudioBackend::Install(std::make_unique<NullAudioBackend>()));
    ASSERT_EQ(third->Plays().size(), 1u);
    EXPECT_EQ(third->Plays()[0].clip, "rain");
}

TEST(AudioBackendInstall, NullPutsTheBuiltInRecorderBack) {
    AudioBackend* installed = AudioBackend::Install(nullptr);
    // The cast gives null for a null pointer as well as for another type, so this checks both that
    // something was installed and what it is.
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(installed), nullptr);
    EXPECT_EQ(&AudioBackend::Current(), installed);
}
