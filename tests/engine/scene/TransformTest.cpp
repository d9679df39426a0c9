/*
 * Checks how engine::Transform converts between local and world values through a parent, how
 * SetParent treats them, and how rotation follows RotateAround and SetRight. Each test builds an
 * Engine before calling CreateGameObject and works on the transforms that call gives.
 */
#include <gtest/gtest.h>

#include "engine/ExpectNear.h"
#include "engine/core/Engine.h"

using namespace engine;
using engine::testing::ExpectNear;

TEST(Transform, WorldAndLocalThroughAParentWithRotationAndScale) {
    Engine e;
    Transform* parent = CreateGameObject("p")->transform();
    parent->SetLocalPosition({10.f, 0.f, 0.f});
    parent->SetLocalRotation(90.f);
    parent->SetLocalScale({2.f, 2.f, 1.f});
    Transform* child = CreateGameObject("c", parent)->transform();
    child->SetLocalPosition({1.f, 0.f, 0.f});
    // Scale applies first, then rotation, then the parent's offset: (1, 0) becomes (2, 0), then
    // (0, 2), then (10, 2).
    ExpectNear(child->position(), {10.f, 2.f, 0.f});
    child->SetPosition({10.f, -4.f, 0.f});
    // The inverse order: (10, -4) less the parent's (10, 0) is (0, -4), turned back by 90 degrees
    // (-4, 0), halved (-2, 0).
    ExpectNear(child->localPosition(), {-2.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(child->rotation(), 90.f);
    ExpectNear(child->lossyScale(), {2.f, 2.f, 1.f});
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
    Engine e;
    Transform* parent = CreateGameObject("p")->transform();
    parent->SetLocalPosition({5.f, 5.f, 0.f});
    Transform* a = CreateGameObject("a")->transform();
    a->SetPosition({6.f, 5.f, 0.f});
    a->SetParent(parent, true);
    ExpectNear(a->localPosition(), {1.f, 0.f, 0.f});
    ExpectNear(a->position(), {6.f, 5.f, 0.f});
    Transform* b = CreateGameObject("b")->transform();
    b->SetLocalPosition({1.f, 1.f, 0.f});
    b->SetParent(parent, false);
    ExpectNear(b->position(), {6.f, 6.f, 0.f});
}

TEST(Transform, RotateAroundAPointAndPointTheXAxis) {
    Engine e;
    Transform* t = CreateGameObject("orbiter")->transform();
    t->SetPosition({2.f, 0.f, 0.f});
    // The offset from the pivot, (1, 0), turns into (0, 1), giving (1, 1).
    t->RotateAround({1.f, 0.f, 0.f}, 90.f);
    ExpectNear(t->position(), {1.f, 1.f, 0.f});
    EXPECT_FLOAT_EQ(t->rotation(), 90.f);

    struct Case {
        Vector3 dir;
        float degrees;
    };
    for (Case c : {Case{{1, 0, 0}, 0.f}, Case{{0, 1, 0}, 90.f}, Case{{-1, 0, 0}, 180.f}, Case{{0, -3, 0}, -90.f},
                   Case{{1, 1, 0}, 45.f}}) {
        t->SetRight(c.dir);
        EXPECT_NEAR(t->rotation(), c.degrees, 1e-4f);
        ExpectNear(t->right(), c.dir.Normalized());
    }
}
