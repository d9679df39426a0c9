#include "game/settings/AudioManager.h"

#include "engine/core/Engine.h"

namespace game {

AudioManager::~AudioManager() {
    if (instance == this) instance = nullptr;
}

void AudioManager::Awake() {
    if (engine::FindObjectsOfType<AudioManager>(true).size() > 1) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace game
