#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// Holds the game's sound sources; callers play them directly through AudioManager::instance.
// Kept across scene loads; a second copy removes itself.
class AudioManager : public engine::Component {
public:
    using Source = engine::Ref<engine::AudioSource>;

    Source turretShotSfx;
    Source enemyDeathSfx;
    Source enemyAppearSfx;
    Source btnClickSfx;
    Source upgradeSfx;
    Source gameOverSfx;
    Source goldRWSfx;
    Source tickSfx;
    Source rwPopupSfx;
    Source flyingCoinSfx;
    Source swordAtkSfx;
    Source backgroundMusic;
    std::vector<Source> soundList;  // the effects the sound volume applies to
    bool isVibration = true;
    bool isAlarm = true;

    static inline AudioManager* instance = nullptr;

    ~AudioManager() override;
    void Awake() override;
};

}  // namespace game
