#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

struct Sprite;

// Draws one sprite from the library at its object's transform (position, rotation, lossy scale;
// a negative scale mirrors it). Drawn while its object is active, the component is enabled and
// `visible` is set.
class SpriteRenderer final : public Component {
public:
    // An animator's procedural motion, applied on top of the transform when drawing (the offset
    // is in the object's local space, so it scales and turns with it). Neutral unless animated.
    struct Pose {
        Vector2 offset{0.f, 0.f};
        Vector2 scale{1.f, 1.f};
        float rotation = 0.f;  // degrees, counter-clockwise
    };
    Pose pose;  // an animator writes it, and the sprite, when it is drawn

    std::string sprite;               // name in the sprite library; empty draws nothing
    bool flipX = false;
    bool flipY = false;
    bool visible = true;
    int sortingOrder = 0;
    Color color = Color::White();     // tint, multiplied with the sprite's pixels
    std::string sortingLayerName = "Default";

    SpriteRenderer();
    ~SpriteRenderer() override;

    // The library sprite (the placeholder for an unknown name), or null when `sprite` is empty.
    const Sprite* spriteAsset() const;
    // Size in world units: the sprite's pixels over its pixels-per-unit, times the absolute
    // lossy scale and the pose's scale.
    Vector2 size() const;
    // Whether the hub would draw it this frame.
    bool isDrawn() const;
    uint64_t creationOrder() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

    size_t& registrySlot() { return slot_; }

private:
    size_t slot_ = SIZE_MAX;
    uint64_t serial_;
};

}  // namespace engine
