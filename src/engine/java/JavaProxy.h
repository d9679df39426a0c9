#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaCallable.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaValue.h"

namespace engine::java {

// A C++ object that implements a Java interface by name: the Java side holds it like any object
// of that interface and calls its methods, usually on threads of its own. A proxy declares the
// methods it answers in its constructor:
//
//     class InitListener : public JavaProxy {
//     public:
//         InitListener() : JavaProxy("com.x.InitListener") {
//             On("onSuccess", [] { ... });
//             On("onFailed", [](int32_t code) { ... });
//         }
//     };
//
// Handlers run on the calling thread; they must be safe there. The handler table is fixed once
// the constructor has run, so calls from several threads need no lock of the proxy's own.
class JavaProxy : public JavaInstance {
public:
    explicit JavaProxy(std::string interfaceName);

    const std::string& interfaceName() const { return className(); }

    // Called by the Java side. A method the proxy does not declare, or arguments of other types,
    // raise java.lang.NoSuchMethodError to the caller.
    JavaValue Invoke(std::string_view method, std::span<const JavaValue> args);

protected:
    template <class F> void On(std::string method, F handler) {
        handlers_.push_back({std::move(method), MakeCallable(std::move(handler))});
    }

private:
    struct Handler {
        std::string method;
        Callable callable;
    };
    std::vector<Handler> handlers_;
};

}  // namespace engine::java
