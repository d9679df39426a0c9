#include "engine/automation/UiProbe.h"

#include "engine/scene/GameObject.h"

namespace engine {

// Filled in against the UI toolkit once its widgets exist.
UiProbe::State UiProbe::StateOf(GameObject& element) {
    State s;
    s.active = element.activeInHierarchy();
    return s;
}

UiProbe::TapTarget UiProbe::TapPointOf(GameObject&) { return {{}, "the UI toolkit is not built yet"}; }

std::string UiProbe::TextOf(GameObject&, std::string& error) {
    error = "the UI toolkit is not built yet";
    return {};
}

}  // namespace engine
