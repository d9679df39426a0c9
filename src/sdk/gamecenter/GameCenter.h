#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/java/JavaInstance.h"
#include "engine/java/JavaValue.h"

namespace engine::java {
class JavaRegistry;
}

namespace sdk {
class SdkWorker;
class OverlayHost;
}  // namespace sdk

namespace sdk::gamecenter {

namespace names {
inline constexpr const char* kPlatform = "com.pelora.gamecenter.sdk.PelCommplatform";
inline constexpr const char* kAccount = "com.pelora.gamecenter.sdk.PelAccount";
inline constexpr const char* kLoginListener = "com.pelora.gamecenter.sdk.OnLoginProcessListener";
inline constexpr const char* kExitListener = "com.pelora.gamecenter.sdk.OnExitListner";
}  // namespace names

namespace codes {
inline constexpr int32_t kLoginOk = 0;
inline constexpr int32_t kLoginCancelled = 1001;
inline constexpr int32_t kLoginFailed = 1002;     // network or server
inline constexpr int32_t kNotAgreed = 1003;       // sign-in before onUserAgreed
inline constexpr int32_t kExitConfirmed = 10001;
inline constexpr int32_t kExitCancelled = 10002;
}  // namespace codes

// The emulated game-center SDK: the platform object (getInstance), the consent report
// (onUserAgreed), the sign-in dialog (pelLogin) and the exit dialog (pelAppExit). Calls come on the
// frame thread; the listeners are called from the SDK's worker thread.
//
// Strict as the real one: a sign-in before onUserAgreed reports a failure, a sign-in while one
// runs and an exit dialog while one is up throw, the exit dialog needs onUserAgreed first.
class GameCenter : public std::enable_shared_from_this<GameCenter> {
public:
    GameCenter(SdkWorker& worker, OverlayHost& overlays, const bool& networkUp, uint32_t seed);

    void Register(engine::java::JavaRegistry& registry);
    static void Unregister(engine::java::JavaRegistry& registry);
    void Shutdown();
    void RegisterActions();
    static void UnregisterActions();
    nlohmann::ordered_json DumpState() const;

    // The platform object's methods (frame thread).
    void UserAgreed(engine::java::JavaObject activity);
    void Login(engine::java::JavaObject activity, engine::java::JavaObject listener);
    void AppExit(engine::java::JavaObject activity, engine::java::JavaObject listener);

    // The answers of the dialogs (frame thread).
    enum class LoginAnswer { Accept, AcceptWithoutAccount, Cancel, Fail };
    void Answer(LoginAnswer answer, engine::java::JavaObject listener);
    void AnswerExit(bool leave, engine::java::JavaObject listener);

    bool agreed() const { return agreed_; }
    bool signingIn() const { return signingIn_->load(std::memory_order_acquire); }

private:
    void ReportLogin(double delay, engine::java::JavaObject listener, int32_t code, engine::java::JavaObject account);
    SdkWorker* worker_;
    OverlayHost* overlays_;
    const bool& networkUp_;
    std::mt19937 rng_;
    engine::java::JavaObject platform_;
    bool agreed_ = false;
    // From pelLogin until its report has been delivered (on the worker).
    std::shared_ptr<std::atomic<bool>> signingIn_ = std::make_shared<std::atomic<bool>>(false);
};

// PelCommplatform's instance.
class Platform final : public engine::java::JavaInstance {
public:
    explicit Platform(std::weak_ptr<GameCenter> center);
    void onUserAgreed(engine::java::JavaObject activity);
    void pelLogin(engine::java::JavaObject activity, engine::java::JavaObject listener);
    void pelAppExit(engine::java::JavaObject activity, engine::java::JavaObject listener);

private:
    std::shared_ptr<GameCenter> Center() const;
    std::weak_ptr<GameCenter> center_;
};

// PelAccount: who signed in.
class Account final : public engine::java::JavaInstance {
public:
    Account(std::string userId, std::string nickName);
    std::string userId;
    std::string nickName;
};

}  // namespace sdk::gamecenter
