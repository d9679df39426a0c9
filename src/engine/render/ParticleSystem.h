#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/DefaultSprites.h"
#include "engine/scene/Component.h"

namespace engine {

// Procedural particles drawn as small sprites. A cycle lasts `duration` seconds; during it the
// system emits `emissionRate` particles a second plus its bursts, and repeats when `looping`.
// After a cycle without looping, or after Stop(), it emits no more; a stopped system still shows
// its living particles until they die. Time is the scaled clock unless `useUnscaledTime`.
//
// Random values come from the system's own generator, seeded from `randomSeed` (0: from its
// creation order) and the number of plays, so effects are the same on every run and never draw
// from the game's random source.
class ParticleSystem final : public Component {
public:
    struct Range {
        float min = 0.f, max = 0.f;
        constexpr Range() = default;
        constexpr Range(float v) : min(v), max(v) {}
        constexpr Range(float lo, float hi) : min(lo), max(hi) {}
    };
    struct Burst {
        float time = 0.f;  // seconds into the cycle
        int count = 10;
    };
    enum class Shape : uint8_t {
        Circle,  // from a disc of `radius` (its rim when `emitFromEdge`), moving outwards
        Cone,    // from a segment `radius` wide across the local up axis, within ±`angle` of it
    };
    enum class Space : uint8_t {
        Local,  // particles move with the object
        World,  // particles stay where they were born
    };

    // Main.
    float duration = 1.f;
    bool looping = true;
    bool playOnAwake = true;  // plays each time the object becomes active
    float startDelay = 0.f;
    Range startLifetime{1.f};
    Range startSpeed{3.f};
    Range startSize{0.15f};
    Range startRotation{0.f};       // degrees
    Range angularVelocity{0.f};     // degrees a second
    Color startColor = Color::White();
    float gravity = 0.f;            // world units a second², pulling down
    float drag = 0.f;               // fraction of velocity lost a second
    int maxParticles = 500;
    Space simulationSpace = Space::Local;
    bool useUnscaledTime = false;
    // Emission.
    float emissionRate = 10.f;      // particles a second of cycle time
    std::vector<Burst> bursts;
    // Shape.
    Shape shape = Shape::Circle;
    float radius = 0.1f;
    bool emitFromEdge = false;
    float angle = 25.f;             // cone half-angle, degrees
    // Over lifetime: colour from start to end (times startColor), size times start..end.
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White().WithAlpha(0.f);
    float sizeOverLifetimeStart = 1.f;
    float sizeOverLifetimeEnd = 1.f;
    // Renderer.
    std::string sprite = kDefaultParticleSprite;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    uint32_t randomSeed = 0;

    struct Particle {
        Vector2 position;  // local to the emitter or world, per simulationSpace
        Vector2 velocity;
        float age = 0.f;
        float lifetime = 1.f;
        float size = 0.1f;
        float rotation = 0.f;
        float angularVelocity = 0.f;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts a cycle (a stopped or stopping system starts over; a playing one goes on).
    void Play();
    // Ends emission; living particles finish their lives (or vanish at once with `clear`).
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // From Play() until Stop(), or until a cycle without looping has ended and its particles died.
    bool isPlaying() const { return state_ == State::Playing; }
    // Not playing: never played, Stop() called, or a one-shot cycle whose particles all died.
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    // Living particles remain (a stopped system may still be showing some).
    bool isAlive() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle (after the start delay).
    float time() const { return cycleTime_; }

    // Advances the simulation by `dt` seconds (the per-frame hook calls it with the frame time).
    void Simulate(float dt);
    // Where a particle is drawn, in world space, and its colour and size now.
    Vector3 WorldPosition(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    uint64_t creationOrder() const { return serial_; }
    bool isDrawn() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    size_t& registrySlot() { return slot_; }

private:
    enum class State : uint8_t { Stopped, Playing };
    void EmitOne();
    float Draw(Range r);
    float Unit();

    State state_ = State::Stopped;
    bool emitting_ = false;
    float delayLeft_ = 0.f;
    float cycleTime_ = 0.f;
    float emitAccumulator_ = 0.f;
    uint32_t plays_ = 0;
    uint64_t rng_ = 0;
    std::vector<Particle> particles_;
    size_t slot_ = SIZE_MAX;
    uint64_t serial_;
};

}  // namespace engine
