#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// An enemy as a scene builds it: Idle, Walk (4 frames at 8 fps) and Attack (3 frames at 10 fps,
// once), chosen by the "Attack" then the "Walk" parameter.
struct AnimatorTest : testing::Test {
    Engine engine;
    GameObject* enemy = CreateGameObject("enemy");
    SpriteRenderer* body = enemy->AddComponent<SpriteRenderer>();
    Animator* animator = enemy->AddComponent<Animator>();

    void SetUp() override {
        animator->AddState({.name = "Idle", .frames = {"enemy_walker_idle"}});
        animator->AddState({.name = "Walk",
                            .frames = {"enemy_walker_walk_0", "enemy_walker_walk_1", "enemy_walker_walk_2",
                                       "enemy_walker_walk_3"},
                            .fps = 8.f});
        animator->AddState({.name = "Attack",
                            .frames = {"enemy_walker_attack_0", "enemy_walker_attack_1", "enemy_walker_attack_2"},
                            .fps = 10.f,
                            .loop = false});
        animator->AddRule("Attack", "Attack");
        animator->AddRule("Walk", "Walk");
        engine.Step();
    }
    // What the drawing does first: the renderers show the animation as it is now.
    static void Draw() { Animator::ApplyAll(); }
};

}  // namespace

TEST_F(AnimatorTest, StateFollowsTheParametersAtOnce) {
    struct Step {
        const char* parameter;
        bool value;
        const char* state;
        const char* sprite;
    };
    // The enemy's own sequence: spawn walking, attack, stop attacking, idle, resume.
    const Step steps[] = {
        {"Walk", true, "Walk", "enemy_walker_walk_0"},
        {"Attack", true, "Attack", "enemy_walker_attack_0"},  // Attack wins while Walk is still true
        {"Attack", false, "Walk", "enemy_walker_walk_0"},
        {"Walk", false, "Idle", "enemy_walker_idle"},
        {"Walk", true, "Walk", "enemy_walker_walk_0"},
    };
    EXPECT_EQ(animator->currentState(), "Idle");
    Draw();
    EXPECT_EQ(body->sprite, "enemy_walker_idle");
    for (const Step& s : steps) {
        animator->SetBool(s.parameter, s.value);
        EXPECT_EQ(animator->currentState(), s.state) << s.parameter << " = " << s.value;
        Draw();
        EXPECT_EQ(body->sprite, s.sprite) << s.parameter << " = " << s.value;
        EXPECT_EQ(animator->GetBool(s.parameter), s.value);
        engine.StepFrames(5);
    }
    EXPECT_FALSE(animator->GetBool("NeverSet"));
}

TEST_F(AnimatorTest, SettingAParameterToItsValueDoesNotRestartTheState) {
    animator->SetBool("Walk", true);
    engine.StepSeconds(0.25);
    const float t = animator->stateTime();
    animator->SetBool("Walk", true);
    animator->SetBool("Attack", false);
    EXPECT_EQ(animator->stateTime(), t);
}

TEST_F(AnimatorTest, FramesCycleWithScaledTimeAndSpeed) {
    animator->SetBool("Walk", true);
    // Walk runs at 8 fps: frame k from k/8 s; 16 frames of 1/60 s are 0.267 s, frame 2.
    engine.StepFrames(16);
    EXPECT_EQ(animator->currentFrame(), 2);
    Draw();
    EXPECT_EQ(body->sprite, "enemy_walker_walk_2");

    animator->Rebind();  // from the start of the state
    Time::SetTimeScale(2.f);
    engine.StepFrames(16);  // 0.533 s scaled -> frame 4, which wraps to 0
    EXPECT_EQ(animator->currentFrame(), 0);
    engine.StepFrames(4);  // 0.667 s -> frame 5 -> 1
    Draw();
    EXPECT_EQ(body->sprite, "enemy_walker_walk_1");

    animator->Rebind();
    Time::SetTimeScale(0.f);  // paused game: the animation holds
    engine.StepFrames(30);
    EXPECT_EQ(animator->currentFrame(), 0);

    Time::SetTimeScale(1.f);
    animator->SetSpeed(0.5f);
    engine.StepFrames(32);  // 0.267 s of animation time -> frame 2
    EXPECT_EQ(animator->currentFrame(), 2);

    animator->Rebind();
    animator->useUnscaledTime = true;
    Time::SetTimeScale(0.f);
    animator->SetSpeed(1.f);
    engine.StepFrames(16);
    EXPECT_EQ(animator->currentFrame(), 2);
}

TEST_F(AnimatorTest, AOnceOnlyStateHoldsItsLastFrameAndRunsItsEventsOnce) {
    int strikes = 0;
    animator->AddState({.name = "Attack",
                        .frames = {"enemy_walker_attack_0", "enemy_walker_attack_1", "enemy_walker_attack_2"},
                        .fps = 10.f,
                        .loop = false,
                        .events = {{0.15f, [&strikes] { ++strikes; }}}});
    animator->SetBool("Attack", true);
    engine.StepSeconds(1.0);
    EXPECT_EQ(strikes, 1) << "events run whether the animator is drawn or not";
    Draw();
    EXPECT_EQ(body->sprite, "enemy_walker_attack_2");

    animator->SetBool("Attack", false);
    animator->SetBool("Attack", true);  // a second attack enters the state again
    engine.StepSeconds(0.1);
    EXPECT_EQ(strikes, 1);
    engine.StepSeconds(0.1);
    EXPECT_EQ(strikes, 2);
}

TEST_F(AnimatorTest, ProceduralMotionPosesItsTargetsAndLetsGoWhenTheStateEnds) {
    GameObject* armObject = CreateGameObject("arm", enemy->transform());
    auto* arm = armObject->AddComponent<SpriteRenderer>();
    animator->AddState({.name = "Walk",
                        .motions = {{.kind = Animator::MotionKind::Bob, .amplitude = 0.1f, .period = 0.5f},
                                    {.kind = Animator::MotionKind::Sway, .amplitude = 20.f, .period = 1.f,
                                     .target = arm}}});
    animator->AddState({.name = "Attack",
                        .loop = false,
                        .motions = {{.kind = Animator::MotionKind::Lunge, .amplitude = 0.3f, .period = 0.4f,
                                     .direction = {1.f, 0.f}},
                                    {.kind = Animator::MotionKind::Squash, .amplitude = 0.2f, .period = 0.4f,
                                     .phase = 0.25f}}});
    animator->SetBool("Walk", true);
    Draw();
    EXPECT_EQ(body->sprite, "enemy_walker_idle") << "a state without frames leaves the sprite alone";
    engine.StepSeconds(0.25);  // top of the hop, a quarter of the sway
    Draw();
    EXPECT_NEAR(body->pose.offset.y, 0.1f, 2e-3f);
    EXPECT_NEAR(arm->pose.rotation, 20.f, 0.1f);
    EXPECT_EQ(arm->pose.offset, Vector2{});

    animator->SetBool("Attack", true);
    Draw();
    EXPECT_EQ(arm->pose.rotation, 0.f);  // the arm is let go by the walk
    engine.StepSeconds(0.2);  // halfway: furthest out, squash at its widest
    Draw();
    EXPECT_NEAR(body->pose.offset.x, 0.3f, 2e-3f);
    EXPECT_NEAR(body->pose.offset.y, 0.f, 1e-6f);
    EXPECT_NEAR(body->pose.scale.x, 0.8f, 2e-2f);
    engine.StepSeconds(1.0);  // a once-only lunge ends back home
    Draw();
    EXPECT_NEAR(body->pose.offset.x, 0.f, 1e-4f);

    animator->SetBool("Attack", false);
    animator->SetBool("Walk", false);
    Draw();
    EXPECT_EQ(body->pose.offset, Vector2{});
    EXPECT_EQ(body->pose.scale, (Vector2{1.f, 1.f}));
}

TEST_F(AnimatorTest, DeactivationClearsTheParametersUnlessAskedToKeepThem) {
    animator->SetBool("Walk", true);
    enemy->SetActive(false);
    enemy->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->keepStateOnDisable = true;
    animator->SetBool("Walk", true);
    enemy->SetActive(false);
    enemy->SetActive(true);
    EXPECT_EQ(animator->currentState(), "Walk");
}

// Animators of one kind share their states' frame lists; each still plays its own frames, also
// after one of them replaces a state, and a replaced list in play is the one it plays from then on.
TEST_F(AnimatorTest, AnimatorsWithTheSameFramesPlayTheirOwnStates) {
    GameObject* other = CreateGameObject("other");
    SpriteRenderer* otherBody = other->AddComponent<SpriteRenderer>();
    Animator* twin = other->AddComponent<Animator>();
    twin->AddState({.name = "Idle", .frames = {"enemy_walker_idle"}});
    twin->AddState({.name = "Walk",
                    .frames = {"enemy_walker_walk_0", "enemy_walker_walk_1", "enemy_walker_walk_2",
                               "enemy_walker_walk_3"},
                    .fps = 8.f});
    twin->AddRule("Walk", "Walk");
    engine.Step();
    animator->SetBool("Walk", true);
    twin->SetBool("Walk", true);
    animator->Advance(0.13f);  // frame 1
    Draw();
    EXPECT_EQ(body->sprite, "enemy_walker_walk_1");
    EXPECT_EQ(otherBody->sprite, "enemy_walker_walk_0");

    // The twin's walk becomes two frames; the first animator keeps its four.
    twin->AddState({.name = "Walk", .frames = {"enemy_runner_walk_0", "enemy_runner_walk_1"}, .fps = 8.f});
    twin->Advance(0.13f);
    EXPECT_EQ(otherBody->sprite, "enemy_runner_walk_1");
    animator->Advance(0.25f);  // frame 3
    EXPECT_EQ(body->sprite, "enemy_walker_walk_3");

    // Switched off with its state kept, the first animator gets a shorter walk: stepping it by
    // hand plays the new list, never past its end.
    animator->keepStateOnDisable = true;
    enemy->SetActive(false);
    animator->AddState({.name = "Walk", .frames = {"enemy_boss_walk_0"}, .fps = 8.f});
    animator->Advance(0.5f);
    EXPECT_EQ(animator->currentState(), "Walk");
    EXPECT_EQ(body->sprite, "enemy_boss_walk_0");
}
