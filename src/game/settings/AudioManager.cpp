/*
 * Plays the game's sounds through the audio sources set on the component. A lone copy, on Awake,
 * makes itself the instance and fills the context's map from identifier to source, which PlaySound
 * then looks up. The volume setters bypass that map: music goes to backgroundMusic, effects to the
 * entries of soundList.
 */
#include "game/settings/AudioManager.h"

#include "engine/core/Context.h"
#include "engine/core/Engine.h"

namespace game {

namespace {
struct AudioMap {
    std::map<Audio, AudioManager::Source> sources;
};
}  // namespace

std::map<Audio, AudioManager::Source>& AudioManager::audioMap() { return engine::Context::Current().Get<AudioMap>().sources; }

AudioManager::~AudioManager() {
    // A duplicate destroyed by Awake also ends up here; without this test it would empty the map
    // the kept instance still plays from.
    if (instance == this) {
        instance = nullptr;
        audioMap().clear();
    }
}

void AudioManager::Awake() {
    if (engine::FindObjectsOfType<AudioManager>(true).size() > 1) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // The map copies the references as they are now, so a field reassigned later does not change
    // what PlaySound plays.
    audioMap() = {{Audio::Button, btnClickSfx},       {Audio::BgMusic, backgroundMusic}, {Audio::GoldRW, goldRWSfx},
                {Audio::Tick, tickSfx},             {Audio::PopupShow, rwPopupSfx},    {Audio::TowerShot, turretShotSfx},
                {Audio::EnemyDeath, enemyDeathSfx}, {Audio::EnemyAppear, enemyAppearSfx}, {Audio::Upgrade, upgradeSfx},
                {Audio::GameOver, gameOverSfx}};
}

void AudioManager::Start() {
    isVibration = true;
    isAlarm = true;
}

void AudioManager::PlaySound(Audio audio) {
    // Unlike operator[], find adds no empty entry for an unknown identifier.
    const auto it = audioMap().find(audio);
    if (it != audioMap().end() && it->second) it->second->Play();
}

void AudioManager::ToogleMusic(bool toogle) { SetMusic(toogle ? 1.f : 0.f); }

void AudioManager::ToogleSound(bool toogle) { SetSound(toogle ? 1.f : 0.f); }

void AudioManager::SetMusic(float volume) {
    if (backgroundMusic) backgroundMusic->SetVolume(volume);
}

void AudioManager::SetSound(float volume) {
    for (const Source& source : soundList)
        if (source) source->SetVolume(volume);
}

void AudioManager::PlayBoss1() { SetMusic(0.f); }

void AudioManager::PlayWin() { SetMusic(0.f); }

}  // namespace game
