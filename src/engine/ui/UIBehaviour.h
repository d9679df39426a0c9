#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine::ui {

// Base of every UI component. The UI passes walk the hierarchy once per frame and look at each
// object's components; the kind bits let them sort a component with one cast instead of one
// cast per kind.
class UIBehaviour : public Component {
public:
    enum Kind : uint32_t {
        kRect = 1u << 0,
        kCanvas = 1u << 1,
        kRaycaster = 1u << 2,
        kGroup = 1u << 3,
        kGraphic = 1u << 4,
        kMask = 1u << 5,
        kLayoutController = 1u << 6,
        kLayoutElement = 1u << 7,
        kLayoutIgnorer = 1u << 8,
        kScroll = 1u << 9,
    };
    ~UIBehaviour() override;
    virtual uint32_t uiKinds() const = 0;
};

}  // namespace engine::ui
