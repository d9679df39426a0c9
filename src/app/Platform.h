#pragma once
#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// The platform's services for a run: the emulated SDKs behind the Java bridge (virtual clock
// headless, wall clock in the window; the developer panel with --dev in the window) and the game's
// side of them (the ad configuration, --ads off, the reward policy kept across scenes). Call before InstallStandardSystems, so the SDKs' overlays see the pointer first.
void InstallPlatform(engine::Engine& engine, const CommandLine& options);
// Their fields of the automation `dump` line, after the scenes' own: "sdk" (the emulations),
// "ads", "adsControl" and "pelJoint" (the game's side).
void RegisterPlatformDump();

}  // namespace app
