#include "engine/java/JavaBridge.h"

#include <atomic>

#include "engine/java/JavaRegistry.h"

namespace engine::java {

namespace {
// A device's bridge, when one is installed.
std::atomic<JavaBridge*> installed{nullptr};
std::unique_ptr<JavaBridge>& Owned() {
    static std::unique_ptr<JavaBridge> owned;
    return owned;
}
// The bridge of the game that started this thread of the Java side.
thread_local JavaBridge* tAttached = nullptr;
}  // namespace

JavaBridge& JavaBridge::Current() {
    if (JavaBridge* bridge = installed.load(std::memory_order_acquire)) return *bridge;
    if (JavaBridge* bridge = tAttached) return *bridge;
    return JavaRegistry::Default();
}

void JavaBridge::AttachThread(JavaBridge* bridge) { tAttached = bridge; }

JavaBridge* JavaBridge::Install(std::unique_ptr<JavaBridge> bridge) {
    // Published before the next line destroys the old bridge; a null pointer makes Current() fall
    // back to the registry.
    installed.store(bridge.get(), std::memory_order_release);
    Owned() = std::move(bridge);
    return Owned().get();
}

}  // namespace engine::java
