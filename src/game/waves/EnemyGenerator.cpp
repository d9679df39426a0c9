#include "game/waves/EnemyGenerator.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "game/combat/EnemyController.h"
#include "game/core/GameManager.h"
#include "game/settings/AudioManager.h"

namespace game {

namespace {

bool Playing() {
    const GameManager* gm = GameManager::instance;
    return gm && gm->currentState == GAME_STATE::PLAYING;
}

bool GameOver() {
    const GameManager* gm = GameManager::instance;
    return gm && gm->currentState == GAME_STATE::GAME_OVER;
}

void Play(engine::Ref<engine::AudioSource> AudioManager::*source) {
    if (AudioManager* audio = AudioManager::instance)
        if (engine::AudioSource* s = ((*audio).*source).get()) s->Play();
}

}  // namespace

int EnemyGenerator::WorldInRange(int world) const {
    // Without worlds (a level file that failed to load) there is no range: the saved world stays.
    if (levelData.empty()) return world;
    return std::clamp(world, 0, static_cast<int>(levelData.size()) - 1);
}

void EnemyGenerator::InitLevel() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    if (levelData.empty()) {
        engine::Debug::LogError("[EnemyGenerator] no worlds in the scene: the battle has no waves");
        return;
    }
    // After the last configured world has been won the world number points past the worlds (and
    // the map backdrops): the last world is played again.
    if (const int world = WorldInRange(gm->currentWorld); world != gm->currentWorld) {
        engine::Debug::Log("[EnemyGenerator] world {} is not configured, playing world {}", gm->currentWorld, world);
        gm->currentWorld = world;
    }
    currentWorld = gm->currentWorld;
    gm->wallet.Set(Currency::BattleCoin, World().startCoin, CurrencySource::StartCoin);
    currentTurnInWave = 0;
    currentWave = 0;
    StopAllCoroutines();
    UpdateWave();
    RefreshWaveText(currentWave + 1);
    RefreshWaveProgress();
    GetEnemyGenPos();
    StartCoroutine(GenerateEnemyInTurn(World().listEnemyWave[0].listEnemyTurn[0]));
}

void EnemyGenerator::UpdateWave() {
    enemyGenInWave = 0;
    enemyInWave = static_cast<int>(World().listEnemyWave[static_cast<std::size_t>(currentWave)].EnemyCount());
}

void EnemyGenerator::GetEnemyGenPos() {
    enemyGenPosList.clear();
    if (transform()->childCount() == 0) return;
    for (engine::Transform* point : transform()->GetChild(0)->children()) enemyGenPosList.emplace_back(point);
}

engine::Routine EnemyGenerator::GenerateEnemyInTurn(Turn currentTurn) {
    if (!Playing()) co_await engine::WaitUntil(Playing);
    // The world's delay comes before every turn of the first wave.
    if (currentWave == 0) co_await engine::WaitForSeconds(static_cast<float>(World().worldStartDelay));
    co_await engine::WaitForSeconds(currentTurn.turnStartDelay);
    Play(&AudioManager::enemyAppearSfx);

    for (std::size_t i = 0;; ++i) {
        // A fall of the turret drops the rest of the turn; the enemy whose pause has begun still comes.
        if (i >= currentTurn.listUnit.size() || GameOver()) break;
        const int point = engine::Random::Range(0, static_cast<int>(enemyGenPosList.size()));
        co_await engine::WaitForSeconds(engine::Random::Range(currentTurn.minInterval, currentTurn.maxInterval));
        if (i == 0) RefreshWaveText(currentWave + 1);
        SpawnEnemy(*currentTurn.listUnit[i], *enemyGenPosList[static_cast<std::size_t>(point)]);
        ++enemyGenInWave;
        RefreshWaveProgress();
    }

    if (!Playing()) co_await engine::WaitUntil(Playing);
    const EnemyInWorld& world = World();
    const int turns = static_cast<int>(world.listEnemyWave[static_cast<std::size_t>(currentWave)].listEnemyTurn.size());
    const int waves = static_cast<int>(world.listEnemyWave.size());
    if (currentTurnInWave < turns - 1) {
        ++currentTurnInWave;
    } else if (currentWave < waves - 1) {
        currentTurnInWave = 0;
        ++currentWave;
        UpdateWave();
    } else {
        // Won: enemies still on the field need not be killed.
        currentWave = waves;
        if (GameManager* gm = GameManager::instance) gm->currentState = GAME_STATE::WIN;
        StartCoroutine(ShowGameOver());
        co_return;
    }
    StartCoroutine(GenerateEnemyInTurn(world.listEnemyWave[static_cast<std::size_t>(currentWave)]
                                           .listEnemyTurn[static_cast<std::size_t>(currentTurnInWave)]));
}

engine::Routine EnemyGenerator::ShowGameOver() {
    co_await engine::WaitForSeconds(1.f);
    // Only over the battle that was won: not over home, nor over a battle started since.
    if (const GameManager* gm = GameManager::instance; !gm || gm->currentState != GAME_STATE::WIN) co_return;
    Play(&AudioManager::gameOverSfx);
    // The result opens.
    GameManager::instance->signals.battleEnded.Raise();
}

void EnemyGenerator::SpawnEnemy(const engine::Template& enemy, const engine::Transform& at) {
    engine::GameObject* go = engine::Instantiate(enemy, at.position(), 0.f);
    if (!go) return;
    if (auto* controller = go->GetComponent<EnemyController>()) {
        controller->wave = currentWave;
        controller->InitEnemy();
    }
    if (GameManager* gm = GameManager::instance) gm->enemyList.emplace_back(go);
}

void EnemyGenerator::RefreshWaveText(int mWave) {
    shownWave_ = mWave;
    if (GameManager* gm = GameManager::instance) gm->signals.waveAdvanced.Raise(mWave);
}

// The share of the wave's enemies spawned so far.
void EnemyGenerator::RefreshWaveProgress() {
    shownProgress_ = static_cast<float>(enemyGenInWave) / static_cast<float>(enemyInWave);
    if (GameManager* gm = GameManager::instance) gm->signals.waveProgressed.Raise(shownProgress_);
}

}  // namespace game
