/*
 * Builds the two emulated SDKs on one engine, plugs them into the Java bridge, the `sdk` actions
 * and the render hub, and takes them out again in the destructor. Each frame OnEvents brings both
 * workers up to the frame's time, then gives input to the panel and the overlays; the hub reaches
 * Draw through drawer_. Both SDKs are handed network_ by reference, so one flip from the panel,
 * the action or SetNetworkUp serves both. The dump field looks the instance up through Current()
 * at each dump, since it is registered for the process and not for one engine.
 */
#include "sdk/EmulatedSdks.h"

#include "engine/automation/DumpRegistry.h"
#include "engine/automation/SdkActions.h"
#include "engine/java/JavaRegistry.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/time/Time.h"
#include "sdk/DevPanel.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/gamecenter/GameCenter.h"
#include "sdk/host/OverlayStyle.h"

namespace sdk {

namespace {
// The running engine's (one engine runs one set of SDKs).
constexpr engine::ContextPointer<EmulatedSdks> current{};
constexpr const char* kDumpField = "sdk";
}  // namespace

EmulatedSdks::EmulatedSdks(engine::Engine& engine, SdkOptions options)
    : engine_(engine),
      options_(options),
      overlays_([&engine](bool focused) { engine.NotifyFocus(focused); },
                [&engine](bool paused) { engine.NotifyPause(paused); }) {
    // The worker asks from the frame thread, or from another SDK's worker: it reads this engine's
    // clock, not that thread's.
    const engine::TimeState* clock = &engine::Context::Current().Get<engine::TimeState>();
    auto frameNow = [clock] { return clock->unscaledTime; };
    adWorker_ = std::make_unique<SdkWorker>("ZuvaNewSdk", options.clock, frameNow);
    gameCenterWorker_ = std::make_unique<SdkWorker>("PelCommplatform", options.clock, frameNow);
    // Each SDK has its own generator, so a draw in one does not shift the delays of the other; the
    // two constants keep them from starting on the same seed.
    ads_ = std::make_shared<ads::AdNetwork>(*adWorker_, overlays_, network_, options.seed ^ 0xad5eed01u);
    gameCenter_ = std::make_shared<gamecenter::GameCenter>(*gameCenterWorker_, overlays_, network_, options.seed ^ 0x6c6c0001u);

    engine::java::JavaRegistry& registry = engine::java::JavaRegistry::Default();
    ads_->Register(registry);
    gameCenter_->Register(registry);
    ads_->RegisterActions();
    gameCenter_->RegisterActions();
    engine::SdkActions::Register("network", [this](const std::vector<std::string>& args) -> std::string {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return "usage: sdk network on|off";
        network_ = args[0] == "on";
        return {};
    });
    style::RegisterArt(engine::SpriteLibrary::Shared());


    if (options.devPanel) {
        panel_ = std::make_unique<DevPanel>(std::vector<DevPanel::Switch>{
            {"广告填充", [this] { return ads_->switches.fill; }, [this](bool on) { ads_->switches.fill = on; }},
            {"网络连接", [this] { return network_; }, [this](bool on) { network_ = on; }},
            {"广告初始化失败", [this] { return ads_->switches.initFails; }, [this](bool on) { ads_->switches.initFails = on; }},
        });
    }
    drawer_ = std::make_shared<std::function<void(engine::DrawList&)>>([this](engine::DrawList& out) { Draw(out); });
    current = this;
}

// The order matters. The drawer goes first, so the hub's callback finds nothing left to call; then
// the actions, whose lambdas hold a plain `this`, and the classes. The workers stop before
// Shutdown clears the pointers the SDKs schedule and show through.
EmulatedSdks::~EmulatedSdks() {
    // Cleared only while it still points here, so that a different instance set since then is
    // kept.
    if (current == this) current = nullptr;
    drawer_.reset();
    engine::SdkActions::Unregister("network");
    ads::AdNetwork::UnregisterActions();
    gamecenter::GameCenter::UnregisterActions();
    engine::java::JavaRegistry& registry = engine::java::JavaRegistry::Default();
    ads::AdNetwork::Unregister(registry);
    gamecenter::GameCenter::Unregister(registry);
    // No SDK thread calls the game after this.
    adWorker_->Stop();
    gameCenterWorker_->Stop();
    ads_->Shutdown();
    gameCenter_->Shutdown();
    overlays_.Clear();
}

EmulatedSdks* EmulatedSdks::Current() { return current; }

void EmulatedSdks::RegisterDumpField() {
    engine::DumpRegistry::Instance().Add(kDumpField, [] {
        using json = engine::DumpRegistry::json;
        const EmulatedSdks* sdks = Current();
        if (!sdks) return json();
        const Overlay* top = sdks->overlays_.Top();
        return json{{"overlay", top ? json(std::string(top->Kind())) : json()},
                    {"network", sdks->network_},
                    {"ads", sdks->ads_->DumpState()},
                    {"gameCenter", sdks->gameCenter_->DumpState()}};
    });
}

void EmulatedSdks::OnEvents() {
    // The hub may not exist when the constructor runs, so each frame tries until it does; the flag
    // keeps the layer from being added twice.
    if (!hubRegistered_) {
        if (engine::RenderHub* hub = engine::RenderHub::Current()) {
            std::weak_ptr<std::function<void(engine::DrawList&)>> weak = drawer_;
            hub->AddLayerRenderer(kHubOrder, [weak](engine::DrawList& out) {
                if (auto draw = weak.lock()) (*draw)(out);
            });
            hubRegistered_ = true;
        }
    }
    // Everything the SDKs owe the game by the end of the last frame has arrived before this one
    // reads it.
    const double now = engine::Time::unscaledTimeAsDouble();
    adWorker_->AdvanceTo(now);
    gameCenterWorker_->AdvanceTo(now);
    // Draw tests the same condition, so a panel that is not drawn takes no input either.
    if (panel_ && overlays_.empty()) panel_->Update();
    overlays_.Update(now);
}

void EmulatedSdks::Draw(engine::DrawList& out) const {
    if (panel_ && overlays_.empty()) panel_->Draw(out);
    overlays_.Draw(out, engine::Time::unscaledTimeAsDouble());
}

EmulatedSdks* InstallEmulatedSdks(engine::Engine& engine, SdkOptions options) {
    // A second call returns the instance already there and ignores its own options.
    if (auto* existing = engine.GetSystem<EmulatedSdks>()) return existing;
    return engine.AddSystem(std::make_unique<EmulatedSdks>(engine, options));
}

}  // namespace sdk
