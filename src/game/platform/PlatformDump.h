#pragma once

namespace game {

// The automation dump's fields of the platform services: "ads" (the ad bridge's flags),
// "adsControl" (the reward policy's times and the rewards paid) and "pelJoint" (the game-center
// bridge). Safe to call more than once.
void RegisterPlatformDump();

}  // namespace game
