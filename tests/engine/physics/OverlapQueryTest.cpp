/*
 * These tests place 2D colliders in a scene and check what the overlap queries return, mostly by
 * the names of the objects found. They cover selection by layer and the order of results, exact
 * shape geometry, and changes that a query must see before the next engine step. Two tests also
 * step the engine and read a shot's contact log, so that queries and the physics phase are held to
 * the same positions. Most cases first check a state where the collider is absent from the queried
 * place, which gives the later hit its meaning. The last test runs on a bare engine, because it
 * needs a moment with no physics world.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {
using Names = std::vector<std::string>;

class OverlapQuery : public PhysicsTest {};

TEST_F(OverlapQuery, LayerMasksSelectLayersAndResultsComeInCreationOrder) {
    Circle("OnDefault", {0.f, 0.f});
    Circle("Enemy1", {0.5f, 0.f}, 0.5f, 8);
    Circle("Tower", {-0.5f, 0.f}, 0.5f, 3);
    Circle("Enemy2", {0.f, 0.5f}, 0.5f, 8);
    // On the enemy layer but spanning x 8.5 to 9.5, beyond the query circle of radius 1, so a
    // matching mask alone must not bring it in.
    Circle("FarEnemy", {9.f, 0.f}, 0.5f, 8);
    LayerMask::SetLayerName(8, "Enemy");

    struct Case {
        int mask;
        Names found;
    };
    // The {3, 8} row expects Enemy1, Tower, Enemy2: creation order, not grouped by layer. A mask
    // of 0 selects nothing rather than everything.
    const Case cases[] = {
        {Physics2D::AllLayers, {"OnDefault", "Enemy1", "Tower", "Enemy2"}},
        {LayerMask::GetMask({8}), {"Enemy1", "Enemy2"}},
        {LayerMask::GetMask({"Enemy"}), {"Enemy1", "Enemy2"}},
        {LayerMask::GetMask({3, 8}), {"Enemy1", "Tower", "Enemy2"}},
        {LayerMask::GetMask({0}), {"OnDefault"}},
        {LayerMask::GetMask({5}), {}},
        {0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Found({0.f, 0.f}, 1.f, c.mask), c.found) << "mask " << c.mask;

    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    // An unknown name adds nothing to the mask, so a misspelt layer finds no colliders instead of
    // all of them.
    EXPECT_EQ(LayerMask::GetMask({"Nothing"}), 0);

    // A short buffer keeps the earliest; the single-result forms give the first.
    Collider2D* two[2];
    // Three colliders match, but the array holds two, and the return value counts those written.
    // The assert stops the test before unwritten pointers would be read.
    ASSERT_EQ(Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, 1.f, two, LayerMask::GetMask({3, 8})), 2);
    EXPECT_EQ(two[0]->name(), "Enemy1");
    EXPECT_EQ(two[1]->name(), "Tower");
    EXPECT_EQ(Physics2D::OverlapCircle({0.f, 0.f}, 1.f, LayerMask::GetMask({8}))->name(), "Enemy1");
    EXPECT_EQ(Physics2D::OverlapPoint({9.2f, 0.f})->name(), "FarEnemy");
    EXPECT_EQ(Physics2D::OverlapPoint({9.2f, 0.f}, LayerMask::GetMask({3})), nullptr);
}

// Shapes are tested exactly, not by their bounding boxes, with the transform's rotation,
// lossy scale and the collider's offset.
TEST_F(OverlapQuery, ShapesFollowPositionRotationScaleAndOffset) {
    struct Case {
        const char* name;
        bool box;
        // A box size is the full width: {2, 2} reaches 1 from the centre.
        Vector2 extent;    // box size, or (radius, 0)
        Vector2 offset;
        Vector3 scale;
        float rotation;
        Vector2 point;     // query centre; the collider's object sits at (10, 10)
        // Zero turns the query into a point test.
        float radius;
        bool found;
    };
    // The points sit just either side of an edge. The diagonal point is 0.9 * 1.414 = 1.27 from
    // the centre, outside radius 1. Scale (0.5, -3) gives radius 3, reaching down to y = 7. Offset
    // 1 doubled and turned 90 degrees puts the centre at (10, 12). The box corner (11, 11) is 0.99
    // from (11.7, 11.7), between the radii 0.95 and 1. Turned 45 degrees, the box reaches x =
    // 11.41, but its sides stay 1 from the centre.
    const Case cases[] = {
        {"circle edge counts", false, {1.f, 0}, {}, {1, 1, 1}, 0, {12.f, 10.f}, 1.f, true},
        {"circle diagonal, inside its box", false, {1.f, 0}, {}, {1, 1, 1}, 0, {10.9f, 10.9f}, 0.f, false},
        {"radius takes the larger |scale|", false, {1.f, 0}, {}, {0.5f, -3, 1}, 0, {10.f, 7.2f}, 0.f, true},
        {"... not the smaller", false, {1.f, 0}, {}, {0.5f, -3, 1}, 0, {10.f, 6.9f}, 0.f, false},
        {"circle offset scaled and turned", false, {0.5f, 0}, {1.f, 0}, {2, 2, 1}, 90, {10.f, 12.f}, 0.f, true},
        {"... and not left where it was", false, {0.5f, 0}, {1.f, 0}, {2, 2, 1}, 90, {12.f, 10.f}, 0.f, false},
        {"box corner, outside the circle", true, {2.f, 2.f}, {}, {1, 1, 1}, 0, {11.7f, 11.7f}, 0.95f, false},
        {"box corner, inside the circle", true, {2.f, 2.f}, {}, {1, 1, 1}, 0, {11.7f, 11.7f}, 1.f, true},
        {"box scaled per axis", true, {1.f, 1.f}, {}, {4, 1, 1}, 0, {11.9f, 10.f}, 0.f, true},
        {"... y stays", true, {1.f, 1.f}, {}, {4, 1, 1}, 0, {10.f, 10.7f}, 0.f, false},
        {"box turned 45", true, {2.f, 2.f}, {}, {1, 1, 1}, 45, {11.35f, 10.f}, 0.f, true},
        {"... corner cut off", true, {2.f, 2.f}, {}, {1, 1, 1}, 45, {10.9f, 10.9f}, 0.f, false},
        {"box offset flipped by negative scale", true, {1.f, 1.f}, {2.f, 0}, {-1, 1, 1}, 0, {8.f, 10.f}, 0.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = CreateGameObject("Shape");
        go->transform()->SetPosition({10.f, 10.f, 0.f});
        go->transform()->SetLocalScale(c.scale);
        go->transform()->SetRotation(c.rotation);
        Collider2D* col;
        if (c.box) {
            auto* b = go->AddComponent<BoxCollider2D>();
            b->SetSize(c.extent);
            col = b;
        } else {
            auto* r = go->AddComponent<CircleCollider2D>();
            r->SetRadius(c.extent.x);
            col = r;
        }
        col->SetOffset(c.offset);
        EXPECT_EQ(Physics2D::OverlapCircle(c.point, c.radius) != nullptr, c.found);
        // With radius 0 both calls ask the same question, so the collider's own test must agree
        // with the world's query.
        if (c.radius == 0.f) {
            EXPECT_EQ(col->OverlapPoint(c.point), c.found);
        }
        // Every case uses the same place, so a shape left behind could satisfy the next one.
        DestroyImmediate(go);
    }
}

TEST_F(OverlapQuery, SeesWhatMovedOrChangedEarlierInTheFrame) {
    // The turret's case: enemies walk in their per-frame hook, the turret looks after them.
    struct Walker : Component {
        void Update() override { transform()->Translate({-2.f, 0.f, 0.f}); }
    };
    struct Scanner : Component {
        // Tells a scanner that did not run (-1) from one that found nothing (0).
        int found = -1;
        void Update() override {
            Collider2D* buffer[4];
            found = Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, 1.2f, buffer);
        }
    };
    // Created before the turret, since the expected count relies on the walker's Update, which
    // takes it from x = 3 to x = 1, running before the scan.
    auto* enemy = Circle("Enemy", {3.f, 0.f});
    enemy->gameObject()->AddComponent<Walker>();
    auto* scanner = CreateGameObject("Turret")->AddComponent<Scanner>();
    engine.Step();
    EXPECT_EQ(scanner->found, 1);
    DestroyImmediate(enemy->gameObject());

    // Moved by a parent, reshaped, or reused from a pool at another place: no step between.
    GameObject* group = CreateGameObject("Group");
    auto* member = Circle("Member", {0.f, 0.f}, 0.25f);
    member->transform()->SetParent(group->transform());
    EXPECT_EQ(Found({5.f, 0.f}, 0.1f), Names{});
    group->transform()->SetPosition({5.f, 0.f, 0.f});
    EXPECT_EQ(Found({5.f, 0.f}, 0.1f), Names{"Member"});
    EXPECT_EQ(Found({0.f, 0.f}, 0.1f), Names{});

    // The member at x = 5 reaches 5.25, short of 5.7. Radius 0.8 extends it to 5.8, and halving
    // the group's scale pulls it back to 5.4.
    EXPECT_EQ(Found({5.7f, 0.f}, 0.f), Names{});
    member->SetRadius(0.8f);
    EXPECT_EQ(Found({5.7f, 0.f}, 0.f), Names{"Member"});
    group->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
    EXPECT_EQ(Found({5.7f, 0.f}, 0.f), Names{});

    // The move happens while the collider is out of play, so reactivating it must pick up the new
    // place rather than the one it had when it left.
    group->SetActive(false);
    group->transform()->SetPosition({-5.f, 0.f, 0.f});
    group->SetActive(true);
    EXPECT_EQ(Found({-5.f, 0.f}, 0.1f), Names{"Member"});
    EXPECT_EQ(Found({5.f, 0.f}, 0.1f), Names{});

    // Moved to another layer.
    member->gameObject()->layer = 9;
    EXPECT_EQ(Found({-5.f, 0.f}, 0.1f, LayerMask::GetMask({9})), Names{"Member"});
    EXPECT_EQ(Found({-5.f, 0.f}, 0.1f, LayerMask::GetMask({0})), Names{});
    const int layer = member->gameObject()->layer;
    EXPECT_EQ(layer, 9);
}

// The world reads a collider's transform only when it or a transform above it moved: every
// way there is to move one from above, by as many levels as a scene has, must still be seen,
// by the queries and by the physics phase's contacts.
TEST_F(OverlapQuery, CollidersFollowEveryTransformAboveThem) {
    struct Case {
        const char* what;
        // With 1, top and parent are the same transform.
        int levels;  // transforms above the collider's own
        void (*move)(Transform* top, Transform* parent, Transform* elsewhere);
    };
    // Each move brings the member from the origin to (4, 0), so one set of checks serves all. The
    // half turn about (2, 0) does it by rotation; the new parent does it because passing false
    // keeps the local position.
    const Case cases[] = {
        {"its parent moved", 1, [](Transform*, Transform* parent, Transform*) { parent->SetPosition({4.f, 0.f, 0.f}); }},
        {"its grandparent moved", 2, [](Transform* top, Transform*, Transform*) { top->SetPosition({4.f, 0.f, 0.f}); }},
        {"the top of five levels moved", 5, [](Transform* top, Transform*, Transform*) { top->SetPosition({4.f, 0.f, 0.f}); }},
        {"its grandparent turned", 2, [](Transform* top, Transform*, Transform*) { top->RotateAround({2.f, 0.f, 0.f}, 180.f); }},
        {"its parent given another parent", 2,
         [](Transform*, Transform* parent, Transform* elsewhere) { parent->SetParent(elsewhere, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* elsewhere = CreateGameObject("Elsewhere");
        elsewhere->transform()->SetPosition({4.f, 0.f, 0.f});
        Transform* top = CreateGameObject("Top")->transform();
        Transform* parent = top;
        // Starts at 1 because top is already the first level; five levels add four more, and
        // parent ends as the lowest.
        for (int k = 1; k < c.levels; ++k) {
            Transform* next = CreateGameObject("Level")->transform();
            next->SetParent(parent, false);
            parent = next;
        }
        auto* member = Circle("Member", {0.f, 0.f}, 0.25f);
        member->transform()->SetParent(parent, false);
        // Waits where the member will arrive, on layer 9 so that the layer 0 query below leaves it
        // out.
        auto* shot = Circle("Shot", {4.f, 0.f}, 0.1f, 9);
        // Lets the world read the transforms and settle without a contact, so the move that
        // follows is a change to something it has already read.
        engine.Step();
        ASSERT_EQ(Found({0.f, 0.f}, 0.1f), Names{"Member"});
        ASSERT_TRUE(Log(shot).met.empty());

        c.move(top, parent, elsewhere->transform());
        // Asked before the next step: the query itself has to notice the move.
        EXPECT_EQ(Found({4.f, 0.f}, 0.1f, LayerMask::GetMask({0})), Names{"Member"});
        EXPECT_EQ(Found({0.f, 0.f}, 0.1f), Names{});
        engine.Step();
        EXPECT_EQ(Log(shot).met, (std::vector<std::string>{"Member"}));
        DestroyImmediate(top->gameObject());
        // In the last case the parent and member now hang under this object, so destroying top
        // alone would leave them behind.
        DestroyImmediate(elsewhere);
        DestroyImmediate(shot->gameObject());
    }
}

// A crowd that keeps its members' places in arrays of its own has their colliders read there.
TEST_F(OverlapQuery, AColliderFollowsAPlacementItsOwnerKeeps) {
    auto* member = Circle("Member", {0.f, 0.f}, 0.25f);
    auto* shot = Circle("Shot", {6.f, 0.f}, 0.1f, 9);
    engine.Step();
    ColliderPlacement placed{{3.f, 0.f}, 0.f, {1.f, 1.f}};
    // The collider reads through this pointer: later writes to placed take effect with no further
    // call. So placed must outlive the following, which ends when nullptr is passed.
    member->FollowPlacement(&placed);
    EXPECT_EQ(Found({3.f, 0.f}, 0.1f), Names{"Member"});
    EXPECT_EQ(Found({0.f, 0.f}, 0.1f), Names{}) << "the transform no longer places it";
    // Ignored while the placement is followed, but kept by the transform: this is where the
    // collider reappears once it is released.
    member->transform()->SetPosition({-3.f, 0.f, 0.f});
    EXPECT_EQ(Found({-3.f, 0.f}, 0.1f), Names{});

    // The owner moves it by its array alone; the phase meets what it walked into.
    placed.position = {6.f, 0.f};
    engine.Step();
    EXPECT_EQ(Log(shot).met, (std::vector<std::string>{"Member"}));
    placed.scale = {4.f, 4.f};  // a radius of 1
    // Radius 0.25 times 4 is 1, so the circle around x = 6 reaches 7 and covers 6.9.
    EXPECT_EQ(Found({6.9f, 0.f}, 0.f), Names{"Member"});

    member->FollowPlacement(nullptr);
    EXPECT_EQ(Found({-3.f, 0.f}, 0.1f), Names{"Member"}) << "its transform places it again";
    // Limited to layer 0 because the shot still stands at x = 6.
    EXPECT_EQ(Found({6.f, 0.f}, 0.1f, LayerMask::GetMask({0})), Names{});
}

}  // namespace

namespace {
// Colliders made before the physics world exists (a world added after the scene was built)
// join it when it is added.
TEST(OverlapQueryWorld, CollidersMadeBeforeTheWorldJoinIt) {
    Engine engine;
    if (PhysicsWorld::Current()) GTEST_SKIP() << "the engine makes its physics world itself";
    GameObject* go = CreateGameObject("Early");
    go->AddComponent<CircleCollider2D>();
    auto* disabled = CreateGameObject("Disabled")->AddComponent<CircleCollider2D>();
    disabled->SetEnabled(false);
    // Without a world a query returns null instead of failing.
    EXPECT_EQ(Physics2D::OverlapPoint({0.f, 0.f}), nullptr);

    engine.AddSystem(std::make_unique<PhysicsWorld>());
    Collider2D* found[4];
    // Both objects are at the default position, but the disabled collider is left out of the
    // count.
    ASSERT_EQ(Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, 0.1f, found), 1);
    EXPECT_EQ(found[0]->gameObject(), go);
    // It was disabled when the world was added, yet enabling it is enough for the next query to
    // find it, with no step between.
    disabled->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0.f, 0.f}, 0.1f, found), 2);
}
}  // namespace
