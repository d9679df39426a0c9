#pragma once
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/records/EnemyInWorld.h"

namespace game {

// Plays the current world's waves: turn after turn it spawns the turn's enemies at random spawn
// points after random pauses, counts the wave's progress for the battle screen, waits while the
// turret is down, and wins the battle once the last turn of the last wave has spawned.
class EnemyGenerator : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> enemyGenPosList;  // rebuilt at every battle start
    std::vector<EnemyInWorld> levelData;                          // the worlds, by world number; set with the scene
    int currentTurnInWave = 0;
    int currentWave = 0;  // from 0; after the last wave it equals the number of waves
    int currentWorld = 0;

    // Starts the battle's waves in the game manager's world.
    void InitLevel();
    // Counts the enemies of the current wave afresh.
    void UpdateWave();
    // Every child of the first child of this object, in child order.
    void GetEnemyGenPos();
    // One turn: its delays, its spawns, then the next turn (or victory).
    engine::Routine GenerateEnemyInTurn(Turn currentTurn);
    // A second after victory, the result.
    engine::Routine ShowGameOver();

    // `world` if it is a configured world; else the nearest one (the last after the last was won).
    // With no worlds at all, `world` as it is.
    int WorldInRange(int world) const;

    int EnemyGenInWave() const { return enemyGenInWave; }
    int EnemyInWave() const { return enemyInWave; }
    // What the battle screen was last told: the wave number (from 1) and the wave's progress.
    int ShownWave() const { return shownWave_; }
    float ShownProgress() const { return shownProgress_; }

private:
    const EnemyInWorld& World() const { return levelData[static_cast<std::size_t>(currentWorld)]; }
    void RefreshWaveText(int mWave);
    void RefreshWaveProgress();
    void SpawnEnemy(const engine::Template& enemy, const engine::Transform& at);

    int enemyGenInWave = 0;
    int enemyInWave = 0;
    int shownWave_ = 0;
    float shownProgress_ = 0.f;
};

}  // namespace game
