#pragma once
// The platform's Java bridge: construct Java objects by class name, call static and instance
// methods by name, read and write fields, reach the current activity, and hand the Java side
// proxies (JavaProxy) that it calls back on its own threads.
//
// One bridge is installed for the process. Until another is, the running engine's in-process
// registry (JavaRegistry::Default) takes the calls: there the emulated SDKs register their
// classes under the SDKs' own names, and a class nobody registered raises
// java.lang.ClassNotFoundException, as on a device whose build lacks the library. A thread of the
// Java side (an emulated SDK's worker) calls through the bridge of the game that started it.
//
// Game code uses the handles:
//
//     JavaObject builder = JavaObject::New("com.x.Config$Builder");
//     builder.Call<JavaObject>("setDebug", true);
//     JavaObject config = builder.Call<JavaObject>("build");
//     JavaClass("com.x.Sdk").CallStatic("init", CurrentActivity(), config, listener);
//
// Every failure is a JavaException; nothing else is thrown.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/java/JavaException.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaValue.h"

namespace engine::java {

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaObject NewObject(std::string_view className, std::span<const JavaValue> args) = 0;
    virtual JavaValue CallStatic(std::string_view className, std::string_view method,
                                 std::span<const JavaValue> args) = 0;
    virtual JavaValue Call(const JavaObject& object, std::string_view method, std::span<const JavaValue> args) = 0;
    virtual JavaValue GetField(const JavaObject& object, std::string_view field) = 0;
    virtual void SetField(const JavaObject& object, std::string_view field, const JavaValue& value) = 0;
    // The activity the game runs in.
    virtual JavaObject CurrentActivity() = 0;

    // The installed bridge; when none is, the bridge this thread was attached to, else the
    // running engine's registry. Safe from any thread.
    static JavaBridge& Current();
    // Makes `bridge` the one this thread calls through (null: none); a thread of the Java side
    // does so before its first call.
    static void AttachThread(JavaBridge* bridge);
    // Installs a bridge and returns it; null puts the default registry back. Only while no SDK
    // thread runs.
    static JavaBridge* Install(std::unique_ptr<JavaBridge> bridge);
};

// Static members of a Java class by name.
class JavaClass {
public:
    explicit JavaClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    template <class R = void, class... A> R CallStatic(std::string_view method, A&&... args) const;

private:
    std::string name_;
};

// The current activity through the installed bridge.
inline JavaObject CurrentActivity() { return JavaBridge::Current().CurrentActivity(); }

namespace detail {
template <class... A> std::array<JavaValue, sizeof...(A)> Pack(A&&... args) {
    return {JavaValue(std::forward<A>(args))...};
}
template <class R> R Unpack(JavaValue&& value) {
    if constexpr (std::is_void_v<R>) {
        (void)value;
    } else {
        return FromValue<R>(value);
    }
}
}  // namespace detail

template <class... A> JavaObject JavaObject::New(std::string_view className, A&&... args) {
    auto packed = detail::Pack(std::forward<A>(args)...);
    return JavaBridge::Current().NewObject(className, packed);
}

template <class R, class... A> R JavaObject::Call(std::string_view method, A&&... args) const {
    auto packed = detail::Pack(std::forward<A>(args)...);
    return detail::Unpack<R>(JavaBridge::Current().Call(*this, method, packed));
}

template <class T> T JavaObject::Get(std::string_view field) const {
    return FromValue<T>(JavaBridge::Current().GetField(*this, field));
}

template <class T> void JavaObject::Set(std::string_view field, T value) const {
    JavaBridge::Current().SetField(*this, field, JavaValue(std::move(value)));
}

template <class R, class... A> R JavaClass::CallStatic(std::string_view method, A&&... args) const {
    auto packed = detail::Pack(std::forward<A>(args)...);
    return detail::Unpack<R>(JavaBridge::Current().CallStatic(name_, method, packed));
}

}  // namespace engine::java
