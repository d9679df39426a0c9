#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "game/core/SortingLayerBaseOnYAxis.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using Mode = SortingLayerBaseOnYAxis::TypeSorting;

// A sprite group: a body with authored order `bodyOrder`, a shadow at bodyOrder - 1 and a hidden
// badge at bodyOrder + 2 on an inactive child, all sorted by the root's height.
class SortingTest : public ::testing::Test {
protected:
    struct Group {
        GameObject* root;
        SortingLayerBaseOnYAxis* sorting;
        SpriteRenderer* body;
        SpriteRenderer* shadow;
        SpriteRenderer* badge;
    };

    Group Make(Mode mode, float y, int bodyOrder = 0) {
        Group g{};
        engine::Template group("Group", [&] {
            g.root = engine::CreateGameObject("Group");
            g.root->transform()->SetPosition({0.f, y, 0.f});
            g.body = g.root->AddComponent<SpriteRenderer>();
            g.body->sortingOrder = bodyOrder;
            g.shadow = engine::CreateGameObject("Shadow", g.root->transform())->AddComponent<SpriteRenderer>();
            g.shadow->sortingOrder = bodyOrder - 1;
            GameObject* badge = engine::CreateGameObject("Badge", g.root->transform());
            g.badge = badge->AddComponent<SpriteRenderer>();
            g.badge->sortingOrder = bodyOrder + 2;
            badge->SetActive(false);
            g.sorting = g.root->AddComponent<SortingLayerBaseOnYAxis>();
            g.sorting->type = mode;  // the template's value, seen when the build ends
            return g.root;
        });
        engine::Instantiate(group);
        return g;
    }
    static std::vector<int> Orders(const Group& g) {
        return {g.body->sortingOrder, g.shadow->sortingOrder, g.badge->sortingOrder};
    }
    static void MoveTo(const Group& g, float y) { g.root->transform()->SetPosition({0.f, y, 0.f}); }

    engine::Engine e;
};

TEST_F(SortingTest, TheOrderIsTheAuthoredOneLessTenThousandStepsPerUnitOfHeightCutTowardsZero) {
    struct Case {
        float y;
        int authored;
        int order;
    };
    const Case cases[] = {
        {1.5f, 0, -15000},  {-0.2f, 0, 2000},  {0.f, 7, 7},          {0.0001f, 0, -1},
        {-0.0001f, 0, 1},   {0.00005f, 3, 3},  {-0.00005f, 3, 3},    {2.f, 100, -19900},
        {1e9f, 0, -INT32_MAX}, {-1e9f, 5, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(SortingLayerBaseOnYAxis::OrderAt(c.authored, c.y), c.order);
    }
    // On a group, every renderer of it (inactive ones too) keeps its authored steps apart.
    Group g = Make(Mode::OneTime, 1.5f, 10);
    EXPECT_EQ(Orders(g), (std::vector<int>{10 - 15000, 9 - 15000, 12 - 15000}));
}

TEST_F(SortingTest, EachModeSortsWhenItsRulesSay) {
    Group once = Make(Mode::OneTime, -0.2f);
    Group manual = Make(Mode::Initial, -0.2f);
    Group follow = Make(Mode::Update, -0.2f);
    EXPECT_EQ(Orders(once), (std::vector<int>{2000, 1999, 2002}));
    EXPECT_EQ(Orders(manual), (std::vector<int>{0, -1, 2}));  // Initial waits for Initial()
    EXPECT_EQ(Orders(follow), (std::vector<int>{2000, 1999, 2002}));

    for (const Group* g : {&once, &manual, &follow}) MoveTo(*g, 1.f);
    e.StepFrames(2);
    EXPECT_EQ(once.body->sortingOrder, 2000);
    EXPECT_EQ(manual.body->sortingOrder, 0);
    EXPECT_EQ(follow.body->sortingOrder, -10000);

    // Disabled, the follower stops; enabled again, it sorts at once and follows again.
    follow.root->SetActive(false);
    MoveTo(follow, 2.f);
    e.StepFrames(2);
    EXPECT_EQ(follow.body->sortingOrder, -10000);
    follow.root->SetActive(true);
    EXPECT_EQ(follow.body->sortingOrder, -20000);
    MoveTo(follow, 0.5f);
    e.Step();
    EXPECT_EQ(follow.body->sortingOrder, -5000);
}

TEST_F(SortingTest, AFollowerIgnoresStepsOfAThousandthOrLessButKeepsTrackOfWhereItIs) {
    Group g = Make(Mode::Update, 1.f);
    ASSERT_EQ(g.body->sortingOrder, -10000);
    float y = 1.f;
    for (int frame = 0; frame < 5; ++frame) {  // 4 thousandths in all, in small steps
        y += 0.0008f;
        MoveTo(g, y);
        e.Step();
        EXPECT_EQ(g.body->sortingOrder, -10000) << "frame " << frame;
    }
    // Had it kept the height it was sorted at, the second small step would already have re-sorted it.
    // A step larger than a thousandth sorts again.
    y += 0.0015f;
    MoveTo(g, y);
    e.Step();
    EXPECT_EQ(g.body->sortingOrder, SortingLayerBaseOnYAxis::OrderAt(0, y));
}

TEST_F(SortingTest, InitialSortsByTheGivenHeightAndSwitchesToTheGivenMode) {
    Group g = Make(Mode::Initial, 1.f);
    g.sorting->Initial(-0.3f, Mode::OneTime);
    EXPECT_EQ(g.sorting->type, Mode::OneTime);
    EXPECT_EQ(Orders(g), (std::vector<int>{3000, 2999, 3002}));  // the given height, not the actual one
    MoveTo(g, 0.f);
    e.StepFrames(2);
    EXPECT_EQ(g.body->sortingOrder, 3000);

    // In Update mode the actual height wins at once, and the group follows from there.
    g.sorting->Initial(-0.3f, Mode::Update);
    EXPECT_EQ(g.body->sortingOrder, 0);
    MoveTo(g, -1.f);
    e.Step();
    EXPECT_EQ(g.body->sortingOrder, 10000);

    // Switching back stops the follow.
    g.sorting->Initial(0.2f, Mode::Initial);
    EXPECT_EQ(g.body->sortingOrder, -2000);
    MoveTo(g, 3.f);
    e.StepFrames(2);
    EXPECT_EQ(g.body->sortingOrder, -2000);
}

}  // namespace
}  // namespace game
