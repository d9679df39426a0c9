#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers (0..31) as bits: bit i selects layer i. Layer names are a project setting,
// registered once when the scenes are set up; layer 0 is "Default".
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(value) >> layer & 1u);
    }

    // Layers outside 0..31 and unknown names are reported in the log and left out of the mask.
    static int GetMask(std::initializer_list<int> layers);
    static int GetMask(std::initializer_list<std::string_view> names);

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name.
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
