// The emulated SDKs are as strict as the real ones, so that a fault of the game shows up: misuse
// throws or reports an error, and every load reports exactly once.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaProxy.h"
#include "game/platform/PlatformFixture.h"
#include "sdk/ads/AdNames.h"

namespace sdk::testing {
namespace {

using engine::java::JavaClass;
using engine::java::JavaException;
using engine::java::JavaObject;
using engine::java::JavaProxy;

// Records what the SDK calls on it, from whichever thread.
class Recorder : public JavaProxy {
public:
    explicit Recorder(const char* interfaceName) : JavaProxy(interfaceName) {}
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

protected:
    // The handlers of the derived recorders report through this on whatever thread they are
    // called. offThread_ stays true once a single call has come from a thread other than game_.
    void Note(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        offThread_ = offThread_ || std::this_thread::get_id() != game_;
    }

public:
    bool offThread() const {
        std::lock_guard lock(mutex_);
        return offThread_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    bool offThread_ = false;
    // Taken when the recorder is built, so it has to be built on the test's own thread for
    // offThread() to mean anything.
    std::thread::id game_ = std::this_thread::get_id();
};

// Each callback becomes one short string with its code, so a test can compare the whole list and
// notice a missing or repeated report as well as a wrong one.
struct InitRecorder : Recorder {
    InitRecorder() : Recorder(ads::names::kInitListener) {
        On("onSuccess", [this] { Note("onSuccess"); });
        On("onFailed", [this](int32_t code) { Note("onFailed " + std::to_string(code)); });
    }
};

struct LoadRecorder : Recorder {
    LoadRecorder() : Recorder(ads::names::kRewardLoadListener) {
        // Note gives up its own lock before adMutex is taken, so the two are never held together,
        // and "loaded" can show in Calls() a moment before the ad is stored. The parameter hides
        // the member, hence this->ad.
        On("onRewardVideoAdLoaded", [this](JavaObject ad) {
            Note("loaded");
            std::lock_guard lock(adMutex);
            this->ad = ad;
        });
        On("onRewardVideoAdLoadError",
           [this](JavaObject e) { Note("error " + std::to_string(e.Get<int32_t>("errorCode"))); });
    }
    std::mutex adMutex;
    JavaObject ad;
};

struct LoginRecorder : Recorder {
    LoginRecorder() : Recorder(gamecenter::names::kLoginListener) {
        On("finishLoginProcess", [this](int32_t code, JavaObject account) {
            // Notes whether an account came along, not which one: code 1003 without an account
            // reads "finish 1003 null".
            Note("finish " + std::to_string(code) + (account ? " account" : " null"));
        });
    }
};

struct ExitRecorder : Recorder {
    ExitRecorder() : Recorder(gamecenter::names::kExitListener) {
        On("onExit", [this](int32_t code) { Note("exit " + std::to_string(code)); });
    }
};

// Gives "class: message" of the Java exception that call raises, or "" when it returns normally,
// so comparing with a text also proves that it threw. Other exception types pass through and fail
// the test.
template <class F> std::string Raised(F&& call) {
    try {
        call();
    } catch (const JavaException& e) {
        return e.javaClass() + ": " + e.message();
    }
    return "";
}

class StrictnessTest : public PlatformFixture {
protected:
    // The application context, not the activity: init and the loaders take it, while showAd
    // refuses it.
    JavaObject Context() { return engine::java::CurrentActivity().Call<JavaObject>("getApplicationContext"); }
    JavaObject Config() { return JavaObject::New(ads::names::kConfigBuilder).Call<JavaObject>("build"); }
    // The default appId leads to onSuccess; a test passes another one to see the init fail.
    void Init(std::shared_ptr<InitRecorder> listener, std::string appId = "5208391746023158417") {
        JavaClass(ads::names::kSdk).CallStatic("init", Context(), appId, std::string("td"), Config(), listener);
    }
    // The default placement loads an ad. One of the wrong form still makes a loader, and the fault
    // comes out in the load's report.
    JavaObject Loader(std::string placement = "3f9c2a7e6b1d4c58a0e7f21b9d6c4e83") {
        return JavaObject::New(ads::names::kRewardLoader, Context(), placement);
    }
    JavaObject LoadConfig() { return JavaObject::New(ads::names::kLoadConfig); }
};

TEST_F(StrictnessTest, TheAdSdkRefusesMisuse) {
    auto init = std::make_shared<InitRecorder>();
    Init(init);
    // Seconds has not been called since the first init, so that one has yet to report when the
    // second is made.
    EXPECT_EQ(Raised([&] { Init(std::make_shared<InitRecorder>()); }),
              "java.lang.IllegalStateException: init() is already running");
    // A login listener stands where the init listener belongs. The first init is still running
    // here too, so the cast error shows that the listener's type is checked before that state. The
    // first 28 characters are just the class name; the message after it is left open.
    EXPECT_EQ(Raised([&] {
                  JavaClass(ads::names::kSdk).CallStatic("init", Context(), std::string("5208391746023158417"),
                                                         std::string("td"), Config(), std::make_shared<LoginRecorder>());
              }).substr(0, 28),
              "java.lang.ClassCastException");

    // A load before the init has succeeded reports an error.
    auto early = std::make_shared<LoadRecorder>();
    JavaObject loader = Loader();
    // One loader in three states: before onCreate a load throws; after it the load is taken
    // although the init has not finished, and fails later through the listener; a second load in
    // the meantime throws.
    EXPECT_EQ(Raised([&] { loader.Call("load", LoadConfig(), early); }),
              "java.lang.IllegalStateException: load() before onCreate()");
    loader.Call("onCreate");
    loader.Call("load", LoadConfig(), early);
    EXPECT_EQ(Raised([&] { loader.Call("load", LoadConfig(), early); }),
              "java.lang.IllegalStateException: a load is already running on this loader");
    Seconds(3);
    EXPECT_EQ(init->Calls(), std::vector<std::string>{"onSuccess"});
    EXPECT_TRUE(init->offThread()) << "called back on the SDK's thread";
    // The listener was passed to load three times and holds one entry: the two calls that threw
    // reported nothing to it.
    EXPECT_EQ(early->Calls(), std::vector<std::string>{"error 40004"});

    // Loaded: the ad shows once; a shown, a destroyed ad or a second ad on screen throws.
    auto loads = std::make_shared<LoadRecorder>();
    // The init has succeeded by now, so the steps that ended in 40004 before give an ad this time.
    JavaObject second = Loader();
    second.Call("onCreate");
    second.Call("load", LoadConfig(), loads);
    Seconds(3);
    ASSERT_EQ(loads->Calls(), std::vector<std::string>{"loaded"}) << "exactly one report";
    // The assert above has to stop the test when nothing was loaded, as ad would then be empty and
    // the calls below would have no object.
    JavaObject ad = loads->ad;
    JavaObject activity = engine::java::CurrentActivity();
    ad.Call("showAd", activity);
    EXPECT_EQ(Raised([&] { ad.Call("showAd", activity); }), "java.lang.IllegalStateException: the ad has already been shown");
    ad.Call("destroy");
    // By now the ad has been both shown and destroyed, and the destroyed state is the one
    // reported.
    EXPECT_EQ(Raised([&] { ad.Call("showAd", activity); }), "java.lang.IllegalStateException: the ad has been destroyed");
    // This ad is already destroyed, yet the wrong kind of context is what gets reported, so the
    // argument is checked before the ad's state. The 34 characters are the class name alone.
    EXPECT_EQ(Raised([&] { ad.Call("showAd", Context()); }).substr(0, 34), "java.lang.IllegalArgumentException");

    // A loader destroyed before its report never reports.
    auto dropped = std::make_shared<LoadRecorder>();
    JavaObject third = Loader();
    third.Call("onCreate");
    third.Call("load", LoadConfig(), dropped);
    third.Call("onDestroy");
    // The same three seconds were enough for the load above to report, so an empty list means the
    // report was dropped, not that it is late.
    Seconds(3);
    EXPECT_TRUE(dropped->Calls().empty());

    // A placement id of the wrong form is reported as such.
    auto wrong = std::make_shared<LoadRecorder>();
    JavaObject bad = Loader("not-a-placement");
    bad.Call("onCreate");
    // The constructor, onCreate and load all take the bad id without throwing; only the listener
    // hears of it.
    bad.Call("load", LoadConfig(), wrong);
    Seconds(3);
    EXPECT_EQ(wrong->Calls(), std::vector<std::string>{"error 40003"});
}

TEST_F(StrictnessTest, AnApplicationIdOfTheWrongFormFailsTheInit) {
    auto init = std::make_shared<InitRecorder>();
    // Called outside Raised, so a throw would fail the test: a malformed id has to come back
    // through the listener.
    Init(init, "12345");
    Seconds(2);
    EXPECT_EQ(init->Calls(), std::vector<std::string>{"onFailed 40001"});
}

TEST_F(StrictnessTest, TheGameCenterWantsTheConsentFirstAndOneDialogAtATime) {
    JavaObject platform = JavaClass(gamecenter::names::kPlatform).CallStatic<JavaObject>("getInstance");
    JavaObject activity = engine::java::CurrentActivity();
    EXPECT_EQ(platform, JavaClass(gamecenter::names::kPlatform).CallStatic<JavaObject>("getInstance")) << "one platform";

    auto early = std::make_shared<LoginRecorder>();
    // The two early calls fail in different ways: pelLogin returns and reports 1003 to its
    // listener later, while pelAppExit throws at once.
    platform.Call("pelLogin", activity, early);
    EXPECT_EQ(Raised([&] { platform.Call("pelAppExit", activity, std::make_shared<ExitRecorder>()); }),
              "java.lang.IllegalStateException: pelAppExit before onUserAgreed");
    Seconds(1);
    EXPECT_EQ(early->Calls(), std::vector<std::string>{"finish 1003 null"}) << "a sign-in before the consent report fails";

    // After this the same calls are accepted. The early sign-in has already reported, so the next
    // one does not count as a second.
    platform.Call("onUserAgreed", activity);
    auto login = std::make_shared<LoginRecorder>();
    platform.Call("pelLogin", activity, login);
    EXPECT_EQ(Raised([&] { platform.Call("pelLogin", activity, std::make_shared<LoginRecorder>()); }),
              "java.lang.IllegalStateException: a sign-in is already running");
    auto exit = std::make_shared<ExitRecorder>();
    // No time has passed since pelLogin, so the sign-in is still open, and the exit dialog comes
    // up all the same: each of the two refuses a second call of its own kind.
    platform.Call("pelAppExit", activity, exit);
    EXPECT_EQ(Raised([&] { platform.Call("pelAppExit", activity, std::make_shared<ExitRecorder>()); }),
              "java.lang.IllegalStateException: the exit dialog is already up");
}

}  // namespace
}  // namespace sdk::testing
