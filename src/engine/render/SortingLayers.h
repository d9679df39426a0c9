#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named sorting layers, back to front. A world renderer names its layer; the render hub sorts
// by the layer's place here, then by the renderer's sorting order, then by creation order.
class SortingLayers {
public:
    // "Default", "Map", "Unit", "Effect", "UI" until a scene sets its own list.
    static const std::vector<std::string>& Names();
    static void Set(std::vector<std::string> namesBackToFront);
    static void ResetToDefault();

    // Place of `name` in the list; -1 when there is no such layer.
    static int Find(std::string_view name);
    // Place used for drawing: an unknown name logs one warning per name and draws as "Default"
    // (or the first layer when there is no "Default").
    static int IndexForDrawing(std::string_view name);
};

}  // namespace engine
