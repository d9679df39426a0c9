#pragma once

namespace engine {

// The sprites the engine itself provides, for components that draw something before the game
// says what: a small white dot, tinted by each particle, is what a particle system draws unless
// told otherwise. The sprite library registers it when it is made.
inline constexpr const char* kDefaultParticleSprite = "particle_dot";

}  // namespace engine
