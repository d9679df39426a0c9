#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The level-to-value and level-to-price curves behind every upgrade row, the chance test, the
// countdown text of the idle reward and the revive refill, and the turret's nearest-target pick.
// Pure functions and constants; no state.
class Common {
public:
    static constexpr float COUNT_DOWN_TIMER = 900.0f;  // seconds until one revive is refilled
    static constexpr float CLAIM_TIMER = 1800.0f;      // seconds until the idle reward is full
    static constexpr float CLAIM_GOLD = 500.0f;        // gold of a full idle reward
    static constexpr float CLAIM_GEMS = 5.0f;          // gems of a full idle reward
    static constexpr float REWARD_TIMER = 1800.0f;     // declared reward period; nothing reads it

    // n (n + 1) / 2. Saturates at the int32 range instead of wrapping.
    static std::int32_t SumSequence(std::int32_t n);

    // Attack curves: start + lv * base + S(lv) * multi, S the triangular number above.
    static double CalTurretAttackValue(double startValue, double levelUpBase, std::int32_t currentLv,
                                       double levelUpMulti);
    static std::int32_t CalTurretAttackPrice(std::int32_t startPrice, std::int32_t levelUpBasePrice,
                                             std::int32_t currentLv, std::int32_t levelUpMultiPrice);
    // Hit-point curves (also resource and allies): the same with T(lv) = lv (lv - 1) / 2, so the
    // quadratic part starts at level 2.
    static double CalTurretHpValue(double startValue, double levelUpBase, std::int32_t currentLv,
                                   double levelUpMulti);
    static std::int32_t CalTurretHpPrice(std::int32_t startPrice, std::int32_t levelUpBasePrice,
                                         std::int32_t currentLv, std::int32_t levelUpMultiPrice);

    // One chance test: a fresh uniform draw in [0, 1] (both ends) is <= rate.
    static bool IsRate(float rate);

    // "M分 S秒", both floored, without leading zeros: 125.7 gives "2分 5秒".
    static std::string ConvertTimer(float _timer);

    // The object of the collider nearest to centerPoint in the plane (z ignored); ties keep the
    // earlier collider. One pass, no allocation. Null for an empty span or a null centre.
    static engine::GameObject* FindNearestObject(std::span<engine::Collider2D* const> objArr,
                                                 const engine::Transform* centerPoint);
};

}  // namespace game
