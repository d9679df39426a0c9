/*
 * Keeps the installed bridge in two forms: an atomic pointer that callers load without a lock, and
 * an owning pointer that controls its lifetime.
 */
#include "engine/java/JavaBridge.h"

#include <atomic>

#include "engine/java/JavaRegistry.h"

namespace engine::java {

namespace {
std::atomic<JavaBridge*> installed{nullptr};
std::unique_ptr<JavaBridge>& Owned() {
    static std::unique_ptr<JavaBridge> owned;
    return owned;
}
}  // namespace

JavaBridge& JavaBridge::Current() {
    JavaBridge* bridge = installed.load(std::memory_order_acquire);
    return bridge ? *bridge : JavaRegistry::Default();
}

JavaBridge* JavaBridge::Install(std::unique_ptr<JavaBridge> bridge) {
    // Published before the next line destroys the old bridge; a null pointer makes Current() fall
    // back to the registry.
    installed.store(bridge.get(), std::memory_order_release);
    Owned() = std::move(bridge);
    return Owned().get();
}

}  // namespace engine::java
