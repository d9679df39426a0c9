/*
 * Builds layer masks from numbers or names and keeps the 32 layer names in the current context.
 * Building a mask and naming a layer log bad input and skip it, while the two lookups answer -1 or
 * an empty string without logging.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Context.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
struct LayerNames {
    std::array<std::string, LayerMask::kLayerCount> names{"Default"};
};
std::array<std::string, LayerMask::kLayerCount>& Names() { return Context::Current().Get<LayerNames>().names; }

bool ValidLayer(int layer, std::string_view caller) {
    if (layer >= 0 && layer < LayerMask::kLayerCount) return true;
    Debug::LogError("[LayerMask] {}: layer {} is outside 0..31", caller, layer);
    return false;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<int> layers) {
    // Unsigned, so that shifting into bit 31 is well defined. Layers {0, 3} give 1 | 8 = 9.
    unsigned bits = 0;
    for (int layer : layers)
        if (ValidLayer(layer, "GetMask")) bits |= 1u << layer;
    return static_cast<int>(bits);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned bits = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0)
            Debug::LogError("[LayerMask] GetMask: no layer is named \"{}\"", name);
        else
            bits |= 1u << layer;
    }
    return static_cast<int>(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    // When two layers share a name, the lower one is found.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Static, because the caller gets a reference that must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (ValidLayer(layer, "SetLayerName")) Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
