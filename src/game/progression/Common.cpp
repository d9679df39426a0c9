#include "game/progression/Common.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/math/Numbers.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

// T(n) = n (n - 1) / 2, the quadratic part of the hit-point curves. Exact in 64 bits for every
// int32 n, then clamped, so a huge level gives the largest sum instead of a wrapped one.
std::int32_t SumBelow(std::int32_t n) {
    const std::int64_t wide = n;
    return engine::SatClamp(wide * (wide - 1) / 2);
}

// start + lv * base + sum * multi. Every product of two int32 fits in 63 bits and so does the
// sum of the three terms; only the final result is clamped, so a price never wraps negative.
std::int32_t Price(std::int32_t start, std::int32_t base, std::int32_t lv, std::int32_t sum, std::int32_t multi) {
    const std::int64_t total = static_cast<std::int64_t>(start) + static_cast<std::int64_t>(lv) * base +
                               static_cast<std::int64_t>(sum) * multi;
    return engine::SatClamp(total);
}

double Value(double start, double base, std::int32_t lv, std::int32_t sum, double multi) {
    const double a = lv * base + start;
    const double b = static_cast<double>(sum) * multi;
    return a + b;
}

}  // namespace

std::int32_t Common::SumSequence(std::int32_t n) {
    const std::int64_t wide = n;
    return engine::SatClamp(wide * (wide + 1) / 2);
}

double Common::CalTurretAttackValue(double startValue, double levelUpBase, std::int32_t currentLv,
                                    double levelUpMulti) {
    if (currentLv == 0) return startValue;
    return Value(startValue, levelUpBase, currentLv, SumSequence(currentLv), levelUpMulti);
}

std::int32_t Common::CalTurretAttackPrice(std::int32_t startPrice, std::int32_t levelUpBasePrice,
                                          std::int32_t currentLv, std::int32_t levelUpMultiPrice) {
    if (currentLv == 0) return startPrice;
    return Price(startPrice, levelUpBasePrice, currentLv, SumSequence(currentLv), levelUpMultiPrice);
}

double Common::CalTurretHpValue(double startValue, double levelUpBase, std::int32_t currentLv,
                                double levelUpMulti) {
    if (currentLv == 0) return startValue;
    return Value(startValue, levelUpBase, currentLv, SumBelow(currentLv), levelUpMulti);
}

std::int32_t Common::CalTurretHpPrice(std::int32_t startPrice, std::int32_t levelUpBasePrice,
                                      std::int32_t currentLv, std::int32_t levelUpMultiPrice) {
    if (currentLv == 0) return startPrice;
    return Price(startPrice, levelUpBasePrice, currentLv, SumBelow(currentLv), levelUpMultiPrice);
}

bool Common::IsRate(float rate) { return engine::Chance(rate); }

std::string Common::ConvertTimer(float _timer) {
    // Single precision throughout, as the countdowns keep their seconds in floats.
    const std::int32_t minutes = engine::FloorToInt(_timer / 60.0f);
    const float rest = _timer - 60.0f * static_cast<float>(minutes);
    const std::int32_t seconds = engine::FloorToInt(rest);
    return fmt::format("{}分 {}秒", minutes, seconds);
}

engine::GameObject* Common::FindNearestObject(std::span<engine::Collider2D* const> objArr,
                                              const engine::Transform* centerPoint) {
    if (objArr.empty() || centerPoint == nullptr) return nullptr;
    const engine::Vector3 c = centerPoint->position();
    const engine::Vector2 centre{c.x, c.y};
    auto planarDistance = [&centre](const engine::Collider2D* collider) {
        const engine::Vector3 p = collider->transform()->position();
        return engine::Vector2::Distance(engine::Vector2{p.x, p.y}, centre);
    };

    engine::GameObject* nearest = objArr[0]->gameObject();
    float nearestDistance = planarDistance(objArr[0]);
    for (std::size_t i = 1; i < objArr.size(); ++i) {
        const float distance = planarDistance(objArr[i]);
        if (distance < nearestDistance) {
            nearest = objArr[i]->gameObject();
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace game
