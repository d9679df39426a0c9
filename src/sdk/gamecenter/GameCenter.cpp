/*
 * Emulates the game center's sign-in and exit dialogs behind a single Platform object that the
 * game gets from getInstance. Platform passes each call to GameCenter, which checks the arguments
 * and the state, then opens a dialog or reports a failure. Answer and AnswerExit turn the choice
 * made into a code, which the worker delivers to the game's listener after a short delay. The
 * sign-in flag is set in Login and cleared just before the report, so one sign-in runs at a time.
 * The `sdk` actions drive the same dialogs from a script.
 */
#include "sdk/gamecenter/GameCenter.h"

#include <fmt/format.h>

#include "engine/automation/SdkActions.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaRegistry.h"
#include "sdk/gamecenter/GameCenterDialogs.h"
#include "sdk/host/Overlay.h"
#include "sdk/host/SdkWorker.h"

namespace sdk::gamecenter {

namespace {

using engine::java::JavaException;
using engine::java::JavaObject;

[[noreturn]] void IllegalState(std::string message) {
    throw JavaException(std::string(engine::java::kIllegalState), std::move(message));
}

// Called before any state is touched, so a wrong argument leaves the game center as it was.
void Require(const JavaObject& object, const char* type, const char* what) {
    if (!object.IsInstanceOf(type))
        throw JavaException(std::string(engine::java::kIllegalArgument),
                            std::string(what) + " needs a " + type + ", got " + object.ClassName());
}

constexpr const char* kActionNames[] = {"login.accept", "login.cancel", "login.fail", "exit.confirm", "exit.stay"};

}  // namespace

GameCenter::GameCenter(SdkWorker& worker, OverlayHost& overlays, const bool& networkUp, uint32_t seed)
    : worker_(&worker), overlays_(&overlays), networkUp_(networkUp), rng_(seed) {}

void GameCenter::Register(engine::java::JavaRegistry& registry) {
    // The center owns its Platform, so the Platform points back only weakly; a shared pointer
    // there would form a cycle and keep both alive. The registry's lambda holds a copy of the same
    // object, so each getInstance call returns the same one.
    platform_ = JavaObject(std::make_shared<Platform>(weak_from_this()));
    registry.Class<Platform>(names::kPlatform)
        .Static("getInstance", [platform = platform_] { return platform; })
        .Method("onUserAgreed", &Platform::onUserAgreed)
        .Method("pelLogin", &Platform::pelLogin)
        .Method("pelAppExit", &Platform::pelAppExit);
    registry.Class<Account>(names::kAccount).Field("userId", &Account::userId).Field("nickName", &Account::nickName);
}

void GameCenter::Unregister(engine::java::JavaRegistry& registry) {
    registry.Remove(names::kPlatform);
    registry.Remove(names::kAccount);
}

void GameCenter::Shutdown() {
    worker_ = nullptr;
    overlays_ = nullptr;
    platform_ = nullptr;
}

nlohmann::ordered_json GameCenter::DumpState() const { return {{"agreed", agreed_}, {"signingIn", signingIn()}}; }

void GameCenter::UserAgreed(JavaObject activity) {
    Require(activity, engine::java::JavaRegistry::kActivityClass.data(), "onUserAgreed");
    agreed_ = true;
}

// A bad argument, a second sign-in or a call after Shutdown throws. Missing consent and a missing
// network are ordinary results instead: they reach the listener as codes through ReportLogin, and
// no dialog opens.
void GameCenter::Login(JavaObject activity, JavaObject listener) {
    Require(activity, engine::java::JavaRegistry::kActivityClass.data(), "pelLogin");
    Require(listener, names::kLoginListener, "pelLogin");
    if (signingIn()) IllegalState("a sign-in is already running");
    if (!overlays_ || !worker_) IllegalState("the game center has shut down");
    // Set before the branches below, since each way out of a sign-in is expected to end in
    // ReportLogin, which clears it. A new path that skips ReportLogin would make later logins
    // throw.
    signingIn_->store(true, std::memory_order_release);
    if (!agreed_) return ReportLogin(0.1, listener, codes::kNotAgreed, nullptr);
    if (!networkUp_) return ReportLogin(std::uniform_real_distribution<double>(0.5, 1.5)(rng_), listener, codes::kLoginFailed, nullptr);
    overlays_->Open(std::make_shared<LoginDialog>(shared_from_this(), listener, "玩家 pel_2817****"));
}

void GameCenter::Answer(LoginAnswer answer, JavaObject listener) {
    switch (answer) {
        case LoginAnswer::Accept: {
            // The range gives an id of eight digits, and the nickname takes its last four without
            // padding: 12345678 becomes pel_12345678 and 玩家5678, while 10000042 ends in 玩家42.
            const unsigned id = std::uniform_int_distribution<unsigned>(10000000u, 99999999u)(rng_);
            auto account = std::make_shared<Account>(fmt::format("pel_{}", id), fmt::format("玩家{}", id % 10000));
            ReportLogin(std::uniform_real_distribution<double>(0.3, 0.9)(rng_), listener, codes::kLoginOk, JavaObject(account));
            break;
        }
        // Reports success with a null account, a case the game's listener has to cope with.
        case LoginAnswer::AcceptWithoutAccount:
            ReportLogin(std::uniform_real_distribution<double>(0.3, 0.9)(rng_), listener, codes::kLoginOk, nullptr);
            break;
        case LoginAnswer::Cancel: ReportLogin(0.05, listener, codes::kLoginCancelled, nullptr); break;
        case LoginAnswer::Fail: ReportLogin(0.5, listener, codes::kLoginFailed, nullptr); break;
    }
}

void GameCenter::ReportLogin(double delay, JavaObject listener, int32_t code, JavaObject account) {
    if (!worker_) return;
    // The job holds its own reference to the flag and does not touch the center. The flag is
    // cleared before the call, so a listener may start a new sign-in from inside
    // finishLoginProcess.
    worker_->After(delay, [signingIn = signingIn_, listener, code, account] {
        signingIn->store(false, std::memory_order_release);
        listener.Call("finishLoginProcess", code, account);
    });
}

void GameCenter::AppExit(JavaObject activity, JavaObject listener) {
    Require(activity, engine::java::JavaRegistry::kActivityClass.data(), "pelAppExit");
    Require(listener, names::kExitListener, "pelAppExit");
    // Unlike Login, which reports missing consent to the listener, this throws.
    if (!agreed_) IllegalState("pelAppExit before onUserAgreed");
    if (!overlays_) IllegalState("the game center has shut down");
    if (overlays_->Find<ExitDialog>()) IllegalState("the exit dialog is already up");
    overlays_->Open(std::make_shared<ExitDialog>(shared_from_this(), listener));
}

// The code is chosen when the dialog is answered and only its delivery waits; after Shutdown the
// answer is dropped.
void GameCenter::AnswerExit(bool leave, JavaObject listener) {
    if (!worker_) return;
    worker_->After(0.05, [listener, code = leave ? codes::kExitConfirmed : codes::kExitCancelled] {
        listener.Call("onExit", code);
    });
}

void GameCenter::RegisterActions() {
    using Args = std::vector<std::string>;
    auto& actions = engine::SdkActions::Register;
    // Runs `act` on the dialog of type D when it is up.
    auto on = [this]<class D>(const char* missing, auto act) {
        // `missing` is copied as a pointer, which holds because the texts passed in are string
        // literals that outlive this function.
        return [this, missing, act](const Args& args) -> std::string {
            if (!overlays_) return "the game center has shut down";
            D* dialog = overlays_->Find<D>();
            if (!dialog) return missing;
            std::string error = act(*dialog, args);
            overlays_->Prune();
            return error;
        };
    };
    const char* noLogin = "no sign-in dialog is up";
    const char* noExit = "no exit dialog is up";
    // The dialog type appears in no parameter, so it cannot be deduced and has to be named through
    // operator().
    actions("login.accept", on.operator()<LoginDialog>(noLogin, [](LoginDialog& d, const Args& args) -> std::string {
        if (args.size() > 1 || (args.size() == 1 && args[0] != "no-account")) return "usage: sdk login.accept [no-account]";
        // Without an argument this passes true; `no-account` passes false.
        d.Accept(args.empty());
        return {};
    }));
    // Adapts a function that takes only the dialog to the two-parameter form `on` expects, and
    // rejects any arguments.
    auto plain = [](auto fn) {
        return [fn](auto& d, const Args& args) -> std::string {
            if (!args.empty()) return "takes no arguments";
            fn(d);
            return {};
        };
    };
    actions("login.cancel", on.operator()<LoginDialog>(noLogin, plain([](LoginDialog& d) { d.Cancel(); })));
    actions("login.fail", on.operator()<LoginDialog>(noLogin, plain([](LoginDialog& d) { d.Fail(); })));
    actions("exit.confirm", on.operator()<ExitDialog>(noExit, plain([](ExitDialog& d) { d.Leave(); })));
    actions("exit.stay", on.operator()<ExitDialog>(noExit, plain([](ExitDialog& d) { d.Stay(); })));
}

void GameCenter::UnregisterActions() {
    // Kept in step with RegisterActions by hand: an action missing from kActionNames would stay
    // registered with a pointer to this center.
    for (const char* name : kActionNames) engine::SdkActions::Unregister(name);
}

// ---- Java objects ---------------------------------------------------------------------------------

Platform::Platform(std::weak_ptr<GameCenter> center) : JavaInstance(names::kPlatform), center_(std::move(center)) {}

// Returns a shared pointer, so the center stays alive until the forwarded call has finished. A
// game that kept its Platform longer than the center gets an IllegalState exception.
std::shared_ptr<GameCenter> Platform::Center() const {
    auto c = center_.lock();
    if (!c) IllegalState("the game center has shut down");
    return c;
}

void Platform::onUserAgreed(JavaObject activity) { Center()->UserAgreed(std::move(activity)); }
void Platform::pelLogin(JavaObject activity, JavaObject listener) { Center()->Login(std::move(activity), std::move(listener)); }
void Platform::pelAppExit(JavaObject activity, JavaObject listener) {
    Center()->AppExit(std::move(activity), std::move(listener));
}

Account::Account(std::string userId, std::string nickName)
    : JavaInstance(names::kAccount), userId(std::move(userId)), nickName(std::move(nickName)) {}

}  // namespace sdk::gamecenter
