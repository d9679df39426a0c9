#pragma once
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Draws a group of sprites in order of its height: the lower it stands, the further in front.
class SortingLayerBaseOnYAxis : public engine::Component {
public:
    enum class TypeSorting : std::int32_t {
        Update = 0,   // follow the position every frame
        OneTime = 1,  // set once when enabled
        Initial = 2,  // set only through Initial
    };

    TypeSorting type = TypeSorting::Initial;

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> elementSprites;  // this object's and its children's
    std::vector<int> defaultSortingLayers;                            // their orders as authored
    float lastPosYAxist = 0.f;
    engine::Coroutine routineUpdateSprite;

public:
    // Sorting steps per world unit.
    static constexpr int offset = 10000;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sorts by `yAxis` instead of the actual position, then switches to `typeSorting`.
    void Initial(float yAxis, TypeSorting typeSorting);

    // The order a renderer authored at `authored` gets at height `y`.
    static int OrderAt(int authored, float y);

private:
    void CollectSprites();
    void SetOrders(float y);
    void StartFollowing();
    void StopFollowing();
    float CurrentY() const;
    engine::Routine UpdateSprite();

    bool collected_ = false;
};

}  // namespace game
