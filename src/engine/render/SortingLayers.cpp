/*
 * Keeps the list of sorting layer names for the current Context and turns a name into its place in
 * that list, with a fallback for drawing that warns once per unknown name.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Context.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
std::vector<std::string> DefaultLayers() { return {"Default", "Map", "Unit", "Effect", "UI"}; }
struct Layering {
    std::vector<std::string> layers = DefaultLayers();
    std::set<std::string, std::less<>> warned;  // unknown names already logged
};
std::vector<std::string>& Layers() { return Context::Current().Get<Layering>().layers; }
std::set<std::string, std::less<>>& Warned() { return Context::Current().Get<Layering>().warned; }
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return Layers(); }

// Forgetting the warnings lets a name that the new list lacks be logged again.
void SortingLayers::Set(std::vector<std::string> namesBackToFront) {
    Layers() = std::move(namesBackToFront);
    Warned().clear();
}

void SortingLayers::ResetToDefault() { Set(DefaultLayers()); }

// A linear search; if a name is listed twice, the first place counts. In the default list "Unit"
// is 2.
int SortingLayers::Find(std::string_view name) {
    const auto& v = Layers();
    const auto it = std::find(v.begin(), v.end(), name);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

int SortingLayers::IndexForDrawing(std::string_view name) {
    const int i = Find(name);
    if (i >= 0) return i;
    if (Warned().insert(std::string(name)).second)
        Debug::LogWarning("[SortingLayers] unknown sorting layer \"{}\"; drawn in \"Default\"", name);
    // Find gives -1 without a "Default" layer, which max turns into 0. The result is never
    // negative, so the renderer stays within the hub's layer ranges.
    return std::max(0, Find("Default"));
}

}  // namespace engine
