#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "sdk/host/Overlay.h"
#include "sdk/host/SdkWorker.h"

namespace sdk {

namespace ads {
class AdNetwork;
}
namespace gamecenter {
class GameCenter;
}
class DevPanel;

struct SdkOptions {
    // Virtual for headless runs and tests (lockstep with the frame), wall for the window.
    SdkWorker::Clock clock = SdkWorker::Clock::Virtual;
    // Draws the SDKs' delays and accounts (the run's --seed).
    uint32_t seed = 0;
    // The switches panel of a development build in the window.
    bool devPanel = false;
};

// The emulated vendor SDKs of a running game: the ad-mediation SDK and the game center, each with
// its worker thread, registered with the in-process Java bridge under the SDKs' class names,
// their overlays drawn above the UI canvases (draw-list order kHubOrder) and their `sdk` actions.
// The network switch is shared by both.
//
// In each frame's events phase, before the game's UI: the workers catch up with the frame's real
// time (virtual clock), the developer panel and the top overlay take their input.
//
// Destroying it (with the engine) takes the classes and actions away, stops and joins both
// workers and clears the overlays; objects the game still holds stay safe to release.
class EmulatedSdks final : public engine::EngineSystem {
public:
    static constexpr int kHubOrder = 200;

    EmulatedSdks(engine::Engine& engine, SdkOptions options);
    ~EmulatedSdks() override;

    // The instance of the current engine, or null.
    static EmulatedSdks* Current();
    // The `dump` line's "sdk" field (left out while no instance exists); registered once for the
    // process, so the field keeps its place in the line across engines.
    static void RegisterDumpField();

    void OnEvents() override;

    ads::AdNetwork& ads() { return *ads_; }
    gamecenter::GameCenter& gameCenter() { return *gameCenter_; }
    OverlayHost& overlays() { return overlays_; }
    bool networkUp() const { return network_; }
    void SetNetworkUp(bool up) { network_ = up; }
    SdkWorker& adWorker() { return *adWorker_; }
    SdkWorker& gameCenterWorker() { return *gameCenterWorker_; }

private:
    void Draw(engine::DrawList& out) const;

    engine::Engine& engine_;
    SdkOptions options_;
    bool network_ = true;
    OverlayHost overlays_;
    std::unique_ptr<SdkWorker> adWorker_;
    std::unique_ptr<SdkWorker> gameCenterWorker_;
    std::shared_ptr<ads::AdNetwork> ads_;
    std::shared_ptr<gamecenter::GameCenter> gameCenter_;
    std::unique_ptr<DevPanel> panel_;
    // What the render hub calls; it outlives this system in the hub, so it holds only a weak link.
    std::shared_ptr<std::function<void(engine::DrawList&)>> drawer_;
    bool hubRegistered_ = false;
};

// Adds the emulated SDKs to the engine. Call it before InstallStandardSystems, so that their
// overlays and panel see the pointer before the game's UI does.
EmulatedSdks* InstallEmulatedSdks(engine::Engine& engine, SdkOptions options);

}  // namespace sdk
