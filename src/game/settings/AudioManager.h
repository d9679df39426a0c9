#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Context.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// The game's sounds by identifier.
enum class Audio : std::int32_t {
    Button = 0,
    BgMusic = 1,
    GoldRW = 2,
    Tick = 3,
    PopupShow = 4,
    TowerShot = 5,
    EnemyDeath = 6,
    EnemyAppear = 7,
    Upgrade = 8,
    GameOver = 9,
};

// Holds the game's sound sources, the volume controls and the vibration and alarm switches;
// callers play the sources directly through AudioManager::instance. Kept across scene loads; a
// second copy removes itself. Nothing here is saved: every launch starts from the scene's values.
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

    static constexpr engine::ContextPointer<AudioManager> instance{};
    // The sources by identifier, built when the kept instance is created (the running engine's).
    static std::map<Audio, Source>& audioMap();

    ~AudioManager() override;
    void Awake() override;
    void Start() override;

    static bool Exists() { return instance != nullptr; }
    // Plays the source of `audio`; an identifier without a source plays nothing.
    void PlaySound(Audio audio);
    void ToogleMusic(bool toogle);
    void ToogleSound(bool toogle);
    void SetMusic(float volume);
    void SetSound(float volume);
    void PlayBoss1();
    void PlayWin();
};

}  // namespace game
