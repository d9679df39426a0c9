#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "game/combat/CombatFixture.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyTemplates.h"
#include "game/combat/FireballManager.h"
#include "game/records/ConfigManager.h"
#include "game/records/EnemyCommonConfig.h"
#include "game/records/EnemyConfig.h"

namespace game::testing {

// A battle whose turret neither shoots (its range is 0) nor heals, with 1000 hit points and no
// allies, so that what happens to enemies and to the turret comes from the enemies alone. Every
// enemy kind takes the type record the test gives. (Enemy names the base's helper here, so the type
// record is game::Enemy.)
class EnemyFixture : public CombatFixture {
protected:
    static constexpr int kResistance = 2, kReturnPer = 5;  // hit-point rows
    static constexpr int kSlowChance = 15, kSlowPer = 16;  // attack rows

    void SetUp() override {
        CombatFixture::SetUp();
        if (HasFatalFailure()) return;
        StartBattle();
        gm->fireBallManager->ShowFireBall(0);
        SetAtk(kAtkRange, 0.0);
        SetHp(kHp, 1000.0);
        Reload();
    }

    static game::Enemy Type(float hp, float atk, float moveSpeed = 0.f, float atkSpeed = 1.f, float atkRange = 0.f,
                      int baseKillCoin = 1) {
        game::Enemy e;
        e.enemyName = "Test";
        e.hp = hp;
        e.atk = atk;
        e.moveSpeed = moveSpeed;
        e.atkSpeed = atkSpeed;
        e.atkRange = atkRange;
        e.baseKillCoin = baseKillCoin;
        return e;
    }

    // Every kind becomes `type`; enemies grow by `growth`.
    void UseType(const game::Enemy& type, EnemyCommonConfig growth = {}) {
        auto config = std::make_shared<EnemyConfig>();
        config->enemyList.assign(EnemyKind::Count, type);
        gm->configManager->enemyConfig = std::move(config);
        gm->configManager->enemyCommonConfig = std::make_shared<const EnemyCommonConfig>(growth);
    }

    // A new enemy at `at`, made and initialised as the spawner does.
    EnemyController* Spawn(engine::Vector3 at, int kind = EnemyKind::Walker) {
        engine::GameObject* go = engine::Instantiate(EnemyTemplates().at(kind), at, 0.f);
        gm->enemyList.emplace_back(go);
        auto* enemy = go->GetComponent<EnemyController>();
        enemy->wave = gm->enemyGenerator->currentWave;
        enemy->InitEnemy();
        return enemy;
    }

    float TurretLoss() const { return 1000.f - turret->HP; }
};

}  // namespace game::testing
