#pragma once

namespace game {

// Physics layers of the battle. Each side has its own layer so that overlap queries and the
// collision matrix can pick one side without looking at tags.
namespace CombatLayers {
inline constexpr int Enemy = 8;
inline constexpr int TurretShot = 9;
inline constexpr int EnemyShot = 10;
inline constexpr int Ally = 11;
inline constexpr int Turret = 12;

inline constexpr unsigned Mask(int layer) { return 1u << layer; }
}  // namespace CombatLayers

}  // namespace game
