#pragma once
#include "engine/scene/Component.h"

namespace game {

// Lets an effect's animation send the effect back to the object pool when it has played.
class RemoveObject : public engine::Component {
public:
    void Remove();
};

}  // namespace game
