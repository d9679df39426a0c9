/*
 * Checks the bridge through which C++ code makes Java-style objects and calls them by name, with
 * C++ classes standing in for the Java side. The fixture registers Counter in the default
 * registry, and JavaObject and JavaClass then reach its constructors, methods, static and field by
 * name and argument types. Calls also go the other way: Counter hands its value to a Listener
 * proxy, which answers by the names it declared. Failed calls must raise the exception class Java
 * would use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaRegistry.h"

namespace engine::java {
namespace {

// Used both to register the class and by each Counter to say what it is, so the two cannot drift
// apart.
constexpr const char* kCounter = "com.example.test.Counter";

// Passes its class name and one interface name to the base; the interface is what lets
// IsInstanceOf answer for Countable.
class Counter : public JavaInstance {
public:
    explicit Counter(int32_t start) : JavaInstance(kCounter, {"com.example.test.Countable"}), value(start) {}
    int32_t value;
    std::string label = "none";
    void add(int32_t n) { value += n; }
    // A second overload of the same name, taken for long and wider arguments.
    std::string addLong(int64_t n) {
        // The sum is kept in 32 bits, so the long argument is narrowed first.
        value += static_cast<int32_t>(n);
        return "long";
    }
    int32_t get() const { return value; }
};

// A method can be called on the proxy only under a name given to On, with arguments matching the
// handler's parameters. The handlers capture this, so they are valid only as long as the listener
// itself.
class Listener : public JavaProxy {
public:
    Listener() : JavaProxy("com.example.test.Listener") {
        On("onValue", [this](int32_t v, std::string why) {
            last = v;
            reason = why;
            calls.fetch_add(1);
        });
        On("onDone", [this] { calls.fetch_add(1); });
    }
    // Only the counter is atomic. The two fields below are plain, so a test must join the calling
    // thread before it reads them.
    std::atomic<int> calls{0};
    int32_t last = 0;
    std::string reason;
};

class JavaBridgeTest : public ::testing::Test {
protected:
    // "add" is registered twice under one name, and the argument types of a call choose between
    // the two.
    void SetUp() override {
        registry.Class<Counter>(kCounter)
            .Constructor([](int32_t start) { return std::make_shared<Counter>(start); })
            .Constructor([] { return std::make_shared<Counter>(0); })
            .Method("add", &Counter::add)
            .Method("add", &Counter::addLong)
            .Method("get", &Counter::get)
            .Method("notify", [](Counter& self, JavaObject listener) {
                // The argument types have to match the onValue handler, an int32_t and a
                // std::string, hence the explicit string.
                listener.Call("onValue", self.value, std::string("asked"));
            })
            .Static("twice", [](int32_t n) { return n * 2; })
            .Field("label", &Counter::label);
    }
    // The registry outlives the test, so the class is taken out again before the next SetUp
    // registers it anew.
    void TearDown() override { registry.Remove(kCounter); }

    // The registry behind the bridge while no other is installed.
    JavaRegistry& registry = JavaRegistry::Default();
};

// The Java class of the exception a call raises, or "" when it raises none.
template <class F> std::string Raised(F&& call) {
    // Exceptions of other types pass through and fail the test.
    try {
        call();
    } catch (const JavaException& e) {
        return e.javaClass();
    }
    return "";
}

// The counter starts at 5; the int overload adds 2 and the long one 3, which gives the 10 read
// back. Only the long overload returns a string, so "long" proves which one ran.
TEST_F(JavaBridgeTest, ObjectsAreBuiltAndCalledByNameWithTypedOverloads) {
    JavaObject counter = JavaObject::New(kCounter, 5);
    EXPECT_EQ(counter.ClassName(), kCounter);
    EXPECT_TRUE(counter.IsInstanceOf("com.example.test.Countable"));
    counter.Call("add", 2);                                            // the int overload
    EXPECT_EQ(counter.Call<std::string>("add", int64_t{3}), "long");   // the long overload
    EXPECT_EQ(counter.Call<int32_t>("get"), 10);
    EXPECT_EQ(counter.Call<int64_t>("get"), 10) << "an int result widens to long";
    EXPECT_EQ(JavaObject::New(kCounter).Call<int32_t>("get"), 0) << "the constructor without arguments";
    EXPECT_EQ(JavaClass(kCounter).CallStatic<int32_t>("twice", 21), 42);

    EXPECT_EQ(counter.Get<std::string>("label"), "none");
    counter.Set("label", std::string("set"));
    EXPECT_EQ(counter.Get<std::string>("label"), "set");
}

// A wrong argument type or count raises the same NoSuchMethodError as an unknown name, because
// overloads are looked up by name and arguments together. Nothing is converted to make a call fit:
// neither the string "1" nor the bool true passes for an int. A wrong result type is a
// ClassCastException instead, since the method itself was found.
TEST_F(JavaBridgeTest, WhatIsMissingOrMistypedRaisesTheJavaException) {
    JavaObject counter = JavaObject::New(kCounter, 1);
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string exception;
    } cases[] = {
        {"unknown class", [] { (void)JavaObject::New("com.example.Missing"); }, "java.lang.ClassNotFoundException"},
        {"unknown static", [] { JavaClass(kCounter).CallStatic("thrice", 1); }, "java.lang.NoSuchMethodError"},
        {"unknown method", [&] { counter.Call("remove", 1); }, "java.lang.NoSuchMethodError"},
        {"argument of another type", [&] { counter.Call("add", std::string("1")); }, "java.lang.NoSuchMethodError"},
        {"wrong argument count", [&] { counter.Call("add", 1, 2); }, "java.lang.NoSuchMethodError"},
        {"no such constructor", [] { (void)JavaObject::New(kCounter, true); }, "java.lang.NoSuchMethodError"},
        {"unknown field", [&] { (void)counter.Get<int32_t>("size"); }, "java.lang.NoSuchFieldError"},
        {"field of another type", [&] { counter.Set("label", 3); }, "java.lang.IllegalArgumentException"},
        {"result of another type", [&] { (void)counter.Call<std::string>("get"); }, "java.lang.ClassCastException"},
        {"call on null", [] { JavaObject().Call("get"); }, "java.lang.NullPointerException"},
    };
    for (const Case& c : cases) EXPECT_EQ(Raised(c.call), c.exception) << c.what;

    // The first row above has shown that this call raises; here the parts of the exception are
    // checked.
    try {
        (void)JavaObject::New("com.example.Missing");
    } catch (const JavaException& e) {
        EXPECT_EQ(e.message(), "com.example.Missing");
        EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.example.Missing") << "the full text";
    }
}

// The object is made while the class is still registered, so the failure comes from the call and
// not from New. TearDown then removes the same name a second time.
TEST_F(JavaBridgeTest, AnObjectOfARemovedClassCannotBeCalled) {
    JavaObject counter = JavaObject::New(kCounter, 1);
    registry.Remove(kCounter);
    EXPECT_EQ(Raised([&] { counter.Call("get"); }), "java.lang.NoClassDefFoundError");
}

// One onValue through the counter and one onDone called directly make the two calls expected.
TEST_F(JavaBridgeTest, ProxiesAnswerTheirDeclaredMethodsOnTheCallersThread) {
    auto listener = std::make_shared<Listener>();
    JavaObject counter = JavaObject::New(kCounter, 7);
    // Current() is evaluated here, on the test's thread, and the new thread must attach to that
    // bridge before its first call. The captures by reference hold because join comes before the
    // end of the test.
    std::thread sdkThread([&, bridge = &JavaBridge::Current()] {
        JavaBridge::AttachThread(bridge);   // a thread of the Java side calls through the game's bridge
        counter.Call("notify", listener);  // the Java side calls the proxy back on its own thread
        JavaObject(listener).Call("onDone");
    });
    sdkThread.join();
    EXPECT_EQ(listener->calls.load(), 2);
    EXPECT_EQ(listener->last, 7);
    EXPECT_EQ(listener->reason, "asked");
    EXPECT_TRUE(JavaObject(listener).IsInstanceOf("com.example.test.Listener"));
    // onValue was declared with two parameters and gets one.
    EXPECT_EQ(Raised([&] { JavaObject(listener).Call("onValue", 1); }), "java.lang.NoSuchMethodError")
        << "a proxy method called with the wrong arguments";
    EXPECT_EQ(Raised([&] { JavaObject(listener).Call("onOther"); }), "java.lang.NoSuchMethodError");
}

// The activity must pass both for its own class and for the Context it derives from on Android.
// The application context is asked for twice, and the two answers must compare equal.
TEST_F(JavaBridgeTest, TheCurrentActivityGivesItsApplicationContext) {
    JavaObject activity = CurrentActivity();
    EXPECT_TRUE(activity.IsInstanceOf(JavaRegistry::kActivityClass));
    EXPECT_TRUE(activity.IsInstanceOf("android.content.Context"));
    JavaObject context = activity.Call<JavaObject>("getApplicationContext");
    EXPECT_TRUE(context.IsInstanceOf("android.content.Context"));
    EXPECT_EQ(context, activity.Call<JavaObject>("getApplicationContext")) << "one application";
}

}  // namespace
}  // namespace engine::java
