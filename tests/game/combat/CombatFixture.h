#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyTemplates.h"
#include "game/combat/FireballManager.h"
#include "game/combat/TurretController.h"
#include "game/combat/TurretProjectile.h"
#include "game/core/GameFixture.h"
#include "game/progression/DataManager.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/UIManager.h"
#include "game/waves/EnemyGenerator.h"

namespace game::testing {

// The battle scene with a battle running but no spawner: the test places its own enemies (real
// templates, initialised as the spawner does) and sets the upgrade rows it needs. Every chance
// row starts at 0, so nothing random happens unless a test asks for it. Sounds are recorded.
class CombatFixture : public GameFixture {
protected:
    // Attack rows.
    static constexpr int kAtk = 0, kAtkRange = 1, kAtkSpeed = 2, kDoubleChance = 3, kDoublePer = 4,
                         kMultiChance = 5, kMultiTarget = 6, kCritChance = 7, kCritPer = 8, kRangerBonus = 12;
    // Hit-point rows.
    static constexpr int kHp = 0, kRegen = 1, kDodge = 3, kReturnChance = 4, kLifeLeak = 6, kShield = 7,
                         kShieldCd = 8;

    void SetUp() override {
        audio = static_cast<engine::NullAudioBackend*>(
            engine::AudioBackend::Install(std::make_unique<engine::NullAudioBackend>()));
        Launch();
        turret = gm->turretController.get();
        ASSERT_NE(turret, nullptr);
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::AudioBackend::Install(nullptr);
        engine::Time::SetTimeScale(1.f);
    }

    // A battle as the home view's button starts it, without the spawner's turns or allies. The
    // turret is reloaded from rows with every chance at 0, no regeneration and no shield; a test
    // that changes rows calls Reload().
    void StartBattle() {
        gm->InitGame();
        if (gm->enemyGenerator) gm->enemyGenerator->StopAllCoroutines();
        gm->RemoveAllEnemies();
        if (gm->fireBallManager) gm->fireBallManager->ShowFireBall(0);  // allies would hit the test's enemies
        for (int row : {kDoubleChance, kMultiChance, kCritChance}) SetAtk(row, 0.0);
        for (int row : {kRegen, kDodge, kReturnChance, kLifeLeak, kShield, kShieldCd}) SetHp(row, 0.0);
        turret->nextFire = 0.f;  // kept across battles; an earlier case may have pushed it far
        Reload();
    }
    void Reload() { turret->LoadTurretConfig(); }

    void SetAtk(int row, double value) { gm->dataManager->turretAttackUpgradeData.at(row).currentValue = value; }
    void SetHp(int row, double value) { gm->dataManager->turretHpUpgradeData.at(row).currentValue = value; }

    // An enemy of the battle at `position`, initialised from its type, then given `hp`. A frozen
    // enemy neither walks nor strikes; it is hit and dies as any other.
    EnemyController* Enemy(engine::Vector3 position, float hp, bool frozen = true, int kind = EnemyKind::Walker) {
        engine::GameObject* go = engine::Instantiate(EnemyTemplates().at(kind), position, 0.f);
        gm->enemyList.emplace_back(go);
        auto* enemy = go->GetComponent<EnemyController>();
        enemy->wave = gm->enemyGenerator->currentWave;
        enemy->InitEnemy();
        enemy->HP = hp;
        if (frozen) enemy->SetEnabled(false);
        return enemy;
    }

    // Turret shots in flight, in the order the pool made them.
    std::vector<TurretProjectile*> Shots() const { return engine::FindObjectsOfType<TurretProjectile>(); }
    // A shot from the turret's pool at `from`, as the turret fires it.
    TurretProjectile* Shot(engine::Vector3 from, engine::Vector3 direction, float speed, float attack, bool crit) {
        engine::GameObject* go = engine::ObjectPool::Spawn(turret->turretProjectile, from, 0.f);
        auto* shot = go->GetComponent<TurretProjectile>();
        go->transform()->SetRight(direction);
        shot->Initial(direction, speed, attack, crit);
        return shot;
    }
    // Instances of a pooled template out of the pool now.
    static int Spawned(const engine::Template& t) {
        engine::ObjectPool* pool = engine::ObjectPool::Current();
        return pool->InstanceCount(t) - pool->InactiveCount(t);
    }
    const engine::Template& HitFx() {
        // Every turret shot shares the scene's hit effect.
        TurretProjectile* probe = Shot({-3.f, -6.f, 0.f}, {1.f, 0.f, 0.f}, 0.f, 0.f, false);
        const engine::Template* fx = probe->projectileFx;
        engine::ObjectPool::Despawn(probe->gameObject());
        EXPECT_NE(fx, nullptr);
        return *fx;
    }

    // Steps frames until `done` holds, at most `limit` frames; whether it came.
    template <class F>
    bool StepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            E().Step();
        }
        return done();
    }

    bool Shown(const BaseView* view) const { return view->isShow; }
    RetriveView* Revive() const { return gm->uiManager->retriveView.get(); }
    ResultView* Result() const { return gm->uiManager->resultView.get(); }

    TurretController* turret = nullptr;
    engine::NullAudioBackend* audio = nullptr;
};

}  // namespace game::testing
