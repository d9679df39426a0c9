#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// A one-shot effect: a burst of 12 at the start of a 0.2 s cycle, each particle living 0.5 s.
ParticleSystem* Burst(const char* name = "fx") {
    GameObject* go = CreateGameObject(name);
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.2f;
    ps->emissionRate = 0.f;
    ps->bursts = {{0.f, 12}};
    ps->startLifetime = 0.5f;
    go->SetActive(true);
    return ps;
}

}  // namespace

TEST(ParticleSystem, BurstPlaysThenStopsOnItsOwnOnceEveryParticleHasDied) {
    Engine e;
    ParticleSystem* ps = Burst();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    e.Step();
    EXPECT_EQ(ps->particleCount(), 12);

    e.StepSeconds(0.3);  // the cycle is over, the particles still live
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);

    e.StepSeconds(0.25);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isPlaying());

    // And it plays again from the start.
    ps->Play();
    e.Step();
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST(ParticleSystem, StopEndsEmissionAtOnceAndLetsLivingParticlesFinish) {
    Engine e;
    GameObject* go = CreateGameObject("shield");
    auto* ps = go->AddComponent<ParticleSystem>();  // looping, plays on awake
    ps->emissionRate = 60.f;
    ps->startLifetime = 1.f;
    e.StepSeconds(0.5);
    ASSERT_TRUE(ps->isPlaying());
    const int alive = ps->particleCount();
    EXPECT_NEAR(alive, 30, 2);

    ps->Stop();
    EXPECT_TRUE(ps->isStopped());  // a shield stopped at zero reads stopped at once
    e.StepSeconds(0.25);
    EXPECT_EQ(ps->particleCount(), alive);  // none born, none old enough to die yet
    e.StepSeconds(1.0);
    EXPECT_FALSE(ps->isAlive());

    ps->Play();
    ps->Stop(true);
    EXPECT_FALSE(ps->isAlive());
}

TEST(ParticleSystem, LoopingRateAndBurstsRepeatEveryCycleOnTheScaledClock) {
    Engine e;
    ParticleSystem* ps = Burst();
    ps->looping = true;
    ps->duration = 1.f;
    ps->emissionRate = 20.f;
    ps->bursts = {{0.f, 5}, {0.5f, 5}};
    ps->startLifetime = 10.f;
    ps->Play();
    Time::SetTimeScale(2.f);
    e.StepSeconds(0.9);  // 1.8 s of scaled time: a whole cycle (20 + 5 + 5), then 16 + 5 + 5
    EXPECT_NEAR(ps->particleCount(), 56, 1);

    ps->Stop(true);
    ps->useUnscaledTime = true;
    ps->Play();
    e.StepSeconds(0.9);  // 0.9 s whatever the time scale: 18 + 5 + 5
    EXPECT_NEAR(ps->particleCount(), 28, 1);
}

TEST(ParticleSystem, ReactivatedEffectWithPlayOnAwakeStartsOverAndADisabledOneIsCleared) {
    Engine e;
    ParticleSystem* ps = Burst("pooled");
    ps->playOnAwake = true;
    ps->Play();
    e.Step();
    ASSERT_EQ(ps->particleCount(), 12);

    ps->gameObject()->SetActive(false);  // back into the pool
    EXPECT_FALSE(ps->isAlive());
    EXPECT_TRUE(ps->isStopped());
    ps->gameObject()->SetActive(true);  // spawned again
    EXPECT_TRUE(ps->isPlaying());
    e.Step();
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST(ParticleSystem, SameSetUpGivesTheSameParticlesAndLeavesTheGameRandomSourceAlone) {
    auto run = [](uint32_t seed) {
        Engine e;
        ParticleSystem* ps = Burst();
        ps->randomSeed = seed;
        ps->startSpeed = {1.f, 4.f};
        ps->startSize = {0.1f, 0.3f};
        ps->gravity = 2.f;
        ps->shape = ParticleSystem::Shape::Cone;
        ps->transform()->SetPosition({1.f, 2.f, 0.f});
        ps->transform()->SetRotation(-90.f);  // cone along +x
        ps->Play();
        e.StepFrames(10);
        std::vector<float> values;
        for (const auto& p : ps->particles()) {
            const Vector3 w = ps->WorldPosition(p);
            values.insert(values.end(), {w.x, w.y, p.size});
            EXPECT_GT(p.velocity.x, 0.f);  // within 25 degrees of the cone's axis
        }
        return values;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    auto firstGameDraw = [](bool withParticles) {
        Engine e;  // seeds the game's random source the same way each time
        if (withParticles) {
            Burst()->Play();
            e.StepFrames(5);
        }
        return Random::NextBits();
    };
    EXPECT_EQ(firstGameDraw(true), firstGameDraw(false));
}
