/*
 * Answers calls from the Java side by running the first declared handler whose name and parameter
 * types fit.
 */
#include "engine/java/JavaProxy.h"

#include "engine/java/JavaException.h"

namespace engine::java {

JavaProxy::JavaProxy(std::string interfaceName) : JavaInstance(std::move(interfaceName)) {}

JavaValue JavaProxy::Invoke(std::string_view method, std::span<const JavaValue> args) {
    // Handlers may share a name: the arguments choose between them, and when several fit, the one
    // declared earliest wins.
    for (Handler& h : handlers_)
        if (h.method == method && h.callable.Matches(args)) return h.callable.fn(nullptr, args);
    throw JavaException(std::string(kNoSuchMethod),
                        "proxy of " + interfaceName() + " has no method " + DescribeCall(method, args));
}

}  // namespace engine::java
