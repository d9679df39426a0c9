/*
 * Checks the helper functions of Common: level curves for values and prices, the saturating sum
 * beneath them, the timer text, the random rate test and the search for the nearest collider. The
 * curve and timer tests are plain tables of inputs and results. The rate test reseeds the shared
 * generator to replay a known draw. Only the NearestObject tests need an engine, which their
 * fixture builds together with a centre to measure from.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/progression/Common.h"

namespace game {
namespace {

// The attack figures fit start + base * level + multi * (1 + ... + level), and in the hit-point
// figures the sum ends one level earlier. At level 3 that gives 10 + 6 + 0.5 * 6 = 19 against 10 +
// 6 + 0.5 * 3 = 17.5.
TEST(CommonCurves, WorkedValuesAndPrices) {
    struct Case {
        std::int32_t level;
        double attackValue, hpValue;
        std::int32_t attackPrice, hpPrice;
    };
    const Case cases[] = {
        {0, 10, 10, 100, 100},
        {1, 12.5, 12, 125, 120},  // the hit-point curves add one linear step alone at level 1
        {2, 15.5, 14.5, 155, 145},
        {3, 19, 17.5, 190, 175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Exact comparison of doubles works here because whole numbers and halves have exact
        // binary forms.
        EXPECT_EQ(Common::CalTurretAttackValue(10, 2, c.level, 0.5), c.attackValue);
        EXPECT_EQ(Common::CalTurretHpValue(10, 2, c.level, 0.5), c.hpValue);
        EXPECT_EQ(Common::CalTurretAttackPrice(100, 20, c.level, 5), c.attackPrice);
        EXPECT_EQ(Common::CalTurretHpPrice(100, 20, c.level, 5), c.hpPrice);
    }
    // Level 0 is the start value itself, even where the curve's terms would not add up to it.
    EXPECT_EQ(Common::CalTurretAttackValue(0.1, NAN, 0, NAN), 0.1);
    // A zero level factor would not hide the NAN above, since 0 * NAN is still NAN; the start
    // value has to be returned without using the terms.
    EXPECT_EQ(Common::CalTurretHpPrice(-7, INT32_MAX, 0, INT32_MAX), -7);
}

TEST(CommonCurves, SumsAndPricesSaturateInsteadOfWrapping) {
    EXPECT_EQ(Common::SumSequence(0), 0);
    EXPECT_EQ(Common::SumSequence(4), 10);
    EXPECT_EQ(Common::SumSequence(65535), 2147450880);  // the last triangular number in range
    // 65536 * 65537 / 2 is 2147516416, just above INT32_MAX.
    EXPECT_EQ(Common::SumSequence(65536), INT32_MAX);
    EXPECT_EQ(Common::SumSequence(INT32_MAX), INT32_MAX);

    // Far past the edge a price stops growing; it never wraps to a negative (or smaller) price,
    // and neither does a value.
    const std::int32_t levels[] = {1000, 46340, 46341, 65535, 65536, 92682, 1000000, INT32_MAX - 1, INT32_MAX};
    // The levels must stay in ascending order, since each result is compared with the one before.
    // 46341 is the first level whose square exceeds INT32_MAX, and 92682 the first whose sum
    // exceeds 2^32, where a wrapped sum would look small again.
    std::int32_t lastAttack = 0, lastHp = 0;
    double lastValue = 0;
    for (std::int32_t lv : levels) {
        SCOPED_TRACE(lv);
        const std::int32_t attack = Common::CalTurretAttackPrice(100, 20, lv, 5);
        const std::int32_t hp = Common::CalTurretHpPrice(100, 20, lv, 5);
        // Equality is allowed because prices level off: 2522600 at level 1000, then INT32_MAX from
        // 46340 on.
        EXPECT_GE(attack, lastAttack);
        EXPECT_GE(hp, lastHp);
        const double value = Common::CalTurretAttackValue(10, 2, lv, 0.5);
        // Values are doubles and must keep rising strictly, even between the last two levels,
        // which differ by one.
        EXPECT_GT(value, lastValue);
        lastAttack = attack;
        lastHp = hp;
        lastValue = value;
    }
    EXPECT_EQ(lastAttack, INT32_MAX);
    EXPECT_EQ(lastHp, INT32_MAX);
    EXPECT_EQ(Common::CalTurretAttackPrice(INT32_MAX, 1, 1, 0), INT32_MAX);
    // Saturation works at the lower end too: one step below INT32_MIN stays there.
    EXPECT_EQ(Common::CalTurretHpPrice(INT32_MIN, -1, 1, 0), INT32_MIN);
}

TEST(CommonTimer, MinutesAndFlooredSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Minutes don't roll over into hours, and seconds are cut, not rounded: 125.7 leaves 5.7 after
    // two minutes and shows 5. The COUNT_DOWN_TIMER entry holds only while the constant is at
    // least 899.5 and below 900.5.
    const Case cases[] = {
        {0.f, "0分 0秒"},      {60.f, "1分 0秒"},     {59.99f, "0分 59秒"},
        {125.7f, "2分 5秒"},   {1800.f, "30分 0秒"},  {Common::COUNT_DOWN_TIMER - 0.5f, "14分 59秒"},
        {3600.f, "60分 0秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(Common::ConvertTimer(c.seconds), c.text) << c.seconds;
}

TEST(CommonRate, ADrawEqualToTheRatePasses) {
    engine::Random::InitState(1234);
    const float draw = engine::Random::Value();

    // The same seed makes IsRate draw the value just read. Each call uses up a draw, so the seed
    // is set again before the next one.
    engine::Random::InitState(1234);
    EXPECT_TRUE(Common::IsRate(draw));
    engine::Random::InitState(1234);
    // The closest float below the draw already fails, which pins the comparison to draw <= rate.
    EXPECT_FALSE(Common::IsRate(std::nextafter(draw, 0.f)));

    // Every test draws anew: rate 1 always passes, rate 0 practically never.
    int passesAtOne = 0, passesAtZero = 0;
    // No reseeding inside the loop, so the draws run on from the fixed seed and the counts are the
    // same on every run.
    for (int i = 0; i < 1000; ++i) {
        passesAtOne += Common::IsRate(1.f);
        passesAtZero += Common::IsRate(0.f);
    }
    EXPECT_EQ(passesAtOne, 1000);
    EXPECT_EQ(passesAtZero, 0);
    EXPECT_TRUE(Common::IsRate(1.5f));
}

class NearestObject : public ::testing::Test {
protected:
    NearestObject() {
        // Adds a physics world only when none is current yet.
        if (!engine::PhysicsWorld::Current()) engine_.AddSystem(std::make_unique<engine::PhysicsWorld>());
        centre = engine::CreateGameObject("Centre")->transform();
        // Off the origin on purpose of the check: measured from (0, 0) the first test below would
        // pick ThreeSecond instead of ThreeFirst.
        centre->SetPosition({1.f, 1.f, 0.f});
    }

    engine::Collider2D* At(const char* name, engine::Vector3 position) {
        engine::GameObject* go = engine::CreateGameObject(name);
        go->transform()->SetPosition(position);
        auto* collider = go->AddComponent<engine::CircleCollider2D>();
        // The radius matters to the circle query alone; the nearest search is tested on positions.
        collider->SetRadius(0.25f);
        return collider;
    }

    // Members are constructed before the constructor's body runs, so an engine exists when the
    // first object is created.
    engine::Engine engine_;
    engine::Transform* centre = nullptr;
};

TEST_F(NearestObject, StrictlyNearerWinsAndTiesKeepTheEarlier) {
    // Planar distances 5, 3, 4 and 3 from the centre.
    engine::Collider2D* colliders[] = {
        At("Five", {6.f, 1.f, 0.f}),
        At("ThreeFirst", {1.f, 4.f, 0.f}),
        At("Four", {-3.f, 1.f, 0.f}),
        At("ThreeSecond", {1.f, -2.f, 0.f}),
    };
    // Entries 1 and 3 are both 3 away; a <= in the search would return the later one.
    EXPECT_EQ(Common::FindNearestObject(colliders, centre), colliders[1]->gameObject());
    EXPECT_EQ(Common::FindNearestObject(std::span(colliders, 1), centre), colliders[0]->gameObject());
    EXPECT_EQ(Common::FindNearestObject({}, centre), nullptr);
}

TEST_F(NearestObject, DepthIsIgnored) {
    engine::Collider2D* colliders[] = {
        At("Beside", {1.1f, 1.f, 0.f}),
        At("AboveTheCentre", {1.f, 1.f, -9.f}),  // differs from the centre in z alone: distance 0
    };
    // With z counted, this collider would be 9 away and lose to Beside at 0.1.
    EXPECT_EQ(Common::FindNearestObject(colliders, centre), colliders[1]->gameObject());
}

TEST_F(NearestObject, OverTheResultsOfACircleQuery) {
    At("Far", {3.f, 1.f, 0.f});
    engine::Collider2D* near = At("Near", {1.5f, 1.5f, 0.f});
    At("Outside", {9.f, 9.f, 0.f});

    engine::Collider2D* buffer[8] = {};
    const int found = engine::Physics2D::OverlapCircleNonAlloc({1.f, 1.f}, 3.f, buffer);
    // Far is 2 away and Near about 0.7, both within the radius of 3. The count must be right
    // before it sizes the span, because the slots after it are still null.
    ASSERT_EQ(found, 2);
    EXPECT_EQ(Common::FindNearestObject(std::span(buffer, static_cast<std::size_t>(found)), centre),
              near->gameObject());
}

}  // namespace
}  // namespace game
