#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

// An orthographic camera looking down the z axis at the world's xy plane. Its position comes from
// its transform (rotation is not applied). Screen points are in the pointer's space: the logical
// 720 x 1280 screen, origin bottom-left, y up, z the distance in front of the camera.
class Camera final : public Component {
public:
    static constexpr float kScreenWidth = 720.f;
    static constexpr float kScreenHeight = 1280.f;

    bool orthographic = true;        // only orthographic projection is drawn
    float orthographicSize = 6.4f;   // half the visible height in world units (6.4: 100 px a unit)
    Color backgroundColor = Color::FromHexRGB(0x1b1f2a);
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera"; failing that the first
    // enabled camera at all; null when there is none.
    static Camera* main();

    float aspect() const { return kScreenWidth / kScreenHeight; }
    int pixelWidth() const { return static_cast<int>(kScreenWidth); }
    int pixelHeight() const { return static_cast<int>(kScreenHeight); }
    // Screen pixels per world unit.
    float pixelsPerUnit() const { return kScreenHeight / (2.f * orthographicSize); }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The same in the draw list's space (origin top-left, y down); z is dropped.
    Vector2 WorldToDrawPoint(Vector3 world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    size_t slot_ = SIZE_MAX;
    uint64_t serial_ = 0;
};

}  // namespace engine
