#pragma once
#include <vector>

#include "engine/scene/Template.h"

namespace game {

// The enemy templates of the battle scene. Template i makes an enemy of type i of the configured
// enemy list (its enemyID is i), so the list and assets/config/enemy_config.json line up.
namespace EnemyKind {
inline constexpr int Walker = 0;   // plain melee walker
inline constexpr int Runner = 1;   // fast melee runner
inline constexpr int Shooter = 2;  // ranged, fires enemy shots
inline constexpr int Boss = 3;     // big melee boss (isBoss)
inline constexpr int Count = 4;
}  // namespace EnemyKind

// Built once and never changed: the elements keep their addresses for the life of the process, so
// they can be held by pointer and told apart by the object pool.
const std::vector<engine::Template>& EnemyTemplates();

}  // namespace game
