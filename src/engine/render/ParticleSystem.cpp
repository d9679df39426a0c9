/*
 * Simulates one emitter's particles and keeps it listed in the registry that RenderHub walks to
 * draw them. Enabling registers the system and may call Play, which seeds the generator and resets
 * the cycle. Each Update then hands the frame time to Simulate, which ages and moves the living
 * before it adds new ones through EmitOne. The state stays Playing after emission has ended until
 * the last particle dies, so emitting_ and state_ are tracked apart. Every random value comes from
 * rng_, so the order of draws is part of the result.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

using Registry = render_detail::Registry<ParticleSystem>;

namespace {
constexpr float kMinDuration = 0.05f;  // keeps a looping cycle from spinning on a tiny duration

uint64_t SplitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
}  // namespace

ParticleSystem::ParticleSystem() : serial_(render_detail::NextCreationSerial()) {}
ParticleSystem::~ParticleSystem() { Registry::Remove(this, slot_); }

void ParticleSystem::OnEnable() {
    Registry::Add(this, slot_);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Registry::Remove(this, slot_);
    Stop(true);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// Does nothing while a cycle is still emitting. A system that has stopped, or whose one-shot cycle
// has ended, starts over, and particles still alive from before are kept.
void ParticleSystem::Play() {
    if (state_ == State::Playing && emitting_) return;
    ++plays_;
    const uint64_t base = randomSeed ? randomSeed : SplitMix(serial_ * 0x2545f4914f6cdd1dull);
    // The play count goes into the upper half of the seed, so a second play differs from the first
    // yet repeats on the next run.
    rng_ = SplitMix(base ^ (static_cast<uint64_t>(plays_) << 32));
    state_ = State::Playing;
    emitting_ = true;
    delayLeft_ = std::max(0.f, startDelay);
    cycleTime_ = 0.f;
    emitAccumulator_ = 0.f;
}

void ParticleSystem::Stop(bool clear) {
    state_ = State::Stopped;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // Emit may come before any Play, and an xorshift state of zero would yield zero for ever, so
    // it is seeded here.
    if (rng_ == 0) rng_ = SplitMix(randomSeed ? randomSeed : serial_);
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::Unit() {
    // xorshift64*: small, fast and fixed by its definition, so runs repeat exactly.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return Random::UnitFromBits(static_cast<uint32_t>((rng_ * 0x2545f4914f6cdd1dull) >> 32));
}

// A fixed range takes no number from the generator, so turning a constant into a real range shifts
// every later draw.
float ParticleSystem::Draw(Range r) { return r.min == r.max ? r.min : Random::RangeFromUnit(r.min, r.max, Unit()); }

void ParticleSystem::EmitOne() {
    // At the limit a new particle is dropped and no older one makes room. The caller's count still
    // goes down, so dropped births are not made up later.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Transform* t = transform();
    const float facing = t->rotation();
    Vector2 offset, direction;
    if (shape == Shape::Circle) {
        const float a = Unit() * 360.f;
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        const float r = emitFromEdge ? radius : radius * std::sqrt(Unit());
        direction = RotateAboutZ(Vector2{1.f, 0.f}, a);
        offset = direction * r;
    } else {
        offset = RotateAboutZ(Vector2{1.f, 0.f}, facing) * Random::RangeFromUnit(-radius, radius, Unit());
        direction = RotateAboutZ(Vector2{0.f, 1.f}, facing + Random::RangeFromUnit(-angle, angle, Unit()));
    }
    Particle p;
    p.position = simulationSpace == Space::World ? t->position().XY() + offset : offset;
    p.velocity = direction * Draw(startSpeed);
    // The floor keeps the age / lifetime divisions in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(1e-3f, Draw(startLifetime));
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.f) dt = 0.f;
    if (state_ == State::Stopped && particles_.empty()) return;

    // Living particles first, so the ones born this step start where they were emitted.
    const float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        return false;
    });

    if (state_ == State::Playing && emitting_) {
        float left = dt;
        if (delayLeft_ > 0.f) {
            const float used = std::min(delayLeft_, left);
            delayLeft_ -= used;
            left -= used;
        }
        // A long frame is cut at cycle ends. With a cycle of 1, cycleTime_ at 0.75 and 0.5 left,
        // the first step is 0.25, then a looping system wraps and runs 0.25 of the next cycle.
        const float cycle = std::max(kMinDuration, duration);
        while (left > 0.f && emitting_) {
            const float step = std::min(left, cycle - cycleTime_);
            const float from = cycleTime_, to = cycleTime_ + step;
            // The interval includes its start and excludes its end, so a burst on the border of
            // two steps fires once, in the later one.
            for (const Burst& b : bursts)
                if (b.time >= from && b.time < to)
                    for (int i = 0; i < b.count; ++i) EmitOne();
            emitAccumulator_ += emissionRate * step;
            const int n = static_cast<int>(emitAccumulator_);
            // The fraction is carried over, so slow rates still emit: at 10 a second, a step of
            // 0.25 gives 2.5, emits 2 and keeps 0.5 for the next.
            emitAccumulator_ -= static_cast<float>(n);
            for (int i = 0; i < n; ++i) EmitOne();
            cycleTime_ = to;
            left -= step;
            if (cycleTime_ >= cycle) {
                if (looping) {
                    cycleTime_ = 0.f;
                } else {
                    cycleTime_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == Space::World) return Vector3(p.position);
    const Vector3 origin = transform()->position();
    return {origin.x + p.position.x, origin.y + p.position.y, origin.z};
}

// Simulate removes a particle once its age reaches its lifetime, so the fraction here stays below
// 1 for those it keeps.
Color ParticleSystem::ColorOf(const Particle& p) const {
    return startColor * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * Mathf::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, p.age / p.lifetime);
}

bool ParticleSystem::isDrawn() const {
    return !particles_.empty() && !sprite.empty() && isActiveAndEnabled() && !gameObject()->IsDestroying();
}

}  // namespace engine
