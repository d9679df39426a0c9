// The audio part of the scenes: the audio manager and its sound sources.
#include "engine/audio/AudioSource.h"
#include "game/scenes/SceneParts.h"
#include "game/settings/AudioManager.h"

namespace game {

using engine::GameObject;

// Gives each sound its own child object and AudioSource, so that one sound's settings, such as
// looping, do not touch another's.
void BuildAudio() {
    GameObject* audioGo = engine::CreateGameObject("AudioManager");
    auto* audio = audioGo->AddComponent<AudioManager>();
    // Returns the new source so that the caller can both store it and adjust it further, as is
    // done for the music.
    auto source = [audioGo](const char* name, const char* clip) {
        auto* s = SceneChild(name, audioGo->transform())->AddComponent<engine::AudioSource>();
        s->clip = clip;
        return s;
    };
    audio->turretShotSfx = source("TurretShot", "shot");
    audio->enemyDeathSfx = source("EnemyDeath", "explosion");
    audio->enemyAppearSfx = source("EnemyAppear", "spawn");
    audio->btnClickSfx = source("ButtonClick", "click");
    audio->upgradeSfx = source("Upgrade", "upgrade");
    audio->gameOverSfx = source("GameOver", "defeat");
    audio->goldRWSfx = source("GoldReward", "victory");
    audio->tickSfx = source("Tick", "tick");
    audio->rwPopupSfx = source("RewardPopup", "popup");
    audio->flyingCoinSfx = source("FlyingCoin", "coin");
    audio->swordAtkSfx = source("SwordAttack", "swing");
    audio->backgroundMusic = source("BackgroundMusic", "music");
    audio->backgroundMusic->loop = true;
    audio->backgroundMusic->playOnAwake = true;
    // Filled after the sources above exist, since it takes their values at this moment. The music
    // is left out, so code walking this list reaches the effects only; a new effect has to be
    // added here as well as to its own field.
    audio->soundList = {audio->turretShotSfx, audio->enemyDeathSfx, audio->enemyAppearSfx, audio->btnClickSfx,
                        audio->upgradeSfx,    audio->gameOverSfx,   audio->goldRWSfx,      audio->tickSfx,
                        audio->rwPopupSfx,    audio->flyingCoinSfx, audio->swordAtkSfx};
}

}  // namespace game
