/*
 * Calls the game-center SDK's Java object and turns its answers into flags. Login and Exit raise
 * an "outstanding" flag before their call and lower it themselves if the call throws; otherwise
 * the proxy lowers it when the SDK answers. A sign-in answer goes straight to the requester's
 * callback on the SDK's thread, while a confirmed exit is only noted and waits for
 * ProcessExitResult. Login makes sure consent is reported first.
 */
#include "game/platform/gamecenter/PeloraJointSdk.h"

#include <exception>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Context.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaProxy.h"
#include "engine/log/Debug.h"
#include "game/platform/ads/PeloraAds.h"

namespace game {

namespace {

using engine::java::JavaObject;

constexpr const char* kPlatformClass = "com.pelora.gamecenter.sdk.PelCommplatform";
constexpr const char* kLoginListenerInterface = "com.pelora.gamecenter.sdk.OnLoginProcessListener";
constexpr const char* kExitListenerInterface = "com.pelora.gamecenter.sdk.OnExitListner";

// The handles of one call, obtained afresh and released when the call returns.
struct Sdk {
    JavaObject activity = engine::java::CurrentActivity();
    JavaObject platform = engine::java::JavaClass(kPlatformClass).CallStatic<JavaObject>("getInstance");
};

}  // namespace

// The Holder in the context keeps one share and each proxy another, so an answer that outlives its
// engine still writes to live atomics.
const std::shared_ptr<PeloraJointSdk::Bridge>& PeloraJointSdk::Shared() {
    struct Holder {
        std::shared_ptr<Bridge> bridge = std::make_shared<Bridge>();
    };
    return engine::Context::Current().Get<Holder>().bridge;
}

// Called by the SDK on its thread: touches only the atomics, one log line and `finished`.
class PeloraJointSdk::LoginCallback final : public engine::java::JavaProxy {
public:
    explicit LoginCallback(std::function<void(bool)> finished)
        : JavaProxy(kLoginListenerInterface), finished_(std::move(finished)) {
        // Shared() is evaluated while the proxy is being built, so the handler need not look up
        // the current engine from the SDK's thread.
        On("finishLoginProcess", [this, bridge = Shared()](int32_t code, JavaObject account) {
            bridge->loggingIn.store(false, std::memory_order_release);
            // Code 0 alone is not enough: (0, account) is a sign-in, (0, null) and (5, account)
            // are failures.
            const bool signedIn = code == 0 && !account.IsNull();
            bridge->isLoggedIn.store(signedIn, std::memory_order_release);
            engine::Debug::Log("[PelJoint] 登录结果: {}", code);
            if (finished_) finished_(signedIn);
        });
    }

private:
    std::function<void(bool)> finished_;
};

class PeloraJointSdk::ExitCallback final : public engine::java::JavaProxy {
public:
    ExitCallback() : JavaProxy(kExitListenerInterface) {
        On("onExit", [bridge = Shared()](int32_t code) {
            bridge->exitShowing.store(false, std::memory_order_release);
            if (code == EXIT_CONFIRMED) bridge->exitRequested.store(true, std::memory_order_release);
        });
    }
};

void PeloraJointSdk::AfterConsent() {
    if (S().consentReported || !PeloraAds::PrivacyAccepted()) return;
    try {
        Sdk sdk;
        sdk.platform.Call("onUserAgreed", sdk.activity);
        // Reached only when the call has returned; a throw skips it, so the next AfterConsent
        // tries again and Login answers false.
        S().consentReported = true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[PelJoint] 上报隐私同意失败: ") + e.what());
    }
}

void PeloraJointSdk::Login(std::function<void(bool)> finished) {
    if (!finished) return;
    if (!PeloraAds::PrivacyAccepted()) {
        finished(false);
        return;
    }
    if (IsLoggedIn()) {
        finished(true);
        return;
    }
    if (S().loggingIn.load(std::memory_order_acquire)) return;
    AfterConsent();
    if (!S().consentReported) {
        finished(false);
        return;
    }
    try {
        Sdk sdk;
        // Raised before the call, because the answer may arrive before the call returns; raised
        // afterwards, it could overwrite the callback's false and block later sign-ins.
        S().loggingIn.store(true, std::memory_order_release);
        // `finished` is copied into the proxy, not moved, since the catch below still needs it.
        sdk.platform.Call("pelLogin", sdk.activity, std::make_shared<LoginCallback>(finished));
    } catch (const std::exception& e) {
        S().loggingIn.store(false, std::memory_order_release);
        engine::Debug::LogError(std::string("[PelJoint] 登录调用失败: ") + e.what());
        finished(false);
    }
}

void PeloraJointSdk::Exit() {
    if (!S().consentReported) {
        engine::Application::Quit();
        return;
    }
    if (S().exitShowing.load(std::memory_order_acquire)) return;
    try {
        Sdk sdk;
        S().exitShowing.store(true, std::memory_order_release);
        sdk.platform.Call("pelAppExit", sdk.activity, std::make_shared<ExitCallback>());
    } catch (const std::exception& e) {
        S().exitShowing.store(false, std::memory_order_release);
        engine::Debug::LogError(std::string("[PelJoint] 退出弹窗失败: ") + e.what());
        // Without a dialog there would be no answer to wait for, so a failed call quits directly.
        engine::Application::Quit();
    }
}

void PeloraJointSdk::ProcessExitResult() {
    // The exchange reads and clears in one step, so one confirmation leads to one quit.
    if (S().exitRequested.exchange(false, std::memory_order_acq_rel)) engine::Application::Quit();
}

std::function<void(bool)> PeloraJointSdk::ReportTo(std::shared_ptr<LoginReport> report) {
    return [report = std::move(report)](bool success) {
        // The result is stored before `pending`, so a reader that sees `pending` with an acquire
        // load also sees the matching result.
        report->result.store(success, std::memory_order_release);
        report->pending.store(true, std::memory_order_release);
    };
}

PeloraJointSdk::Flags PeloraJointSdk::State() {
    const Bridge& b = S();
    return {b.consentReported, b.loggingIn.load(), b.exitShowing.load(), b.exitRequested.load(), b.isLoggedIn.load()};
}

void PeloraJointSdk::Reset() {
    Bridge& b = S();
    b.consentReported = false;
    b.loggingIn.store(false);
    b.exitShowing.store(false);
    b.exitRequested.store(false);
    b.isLoggedIn.store(false);
}

}  // namespace game
