/*
 * Lists the enabled cameras of the current context, picks the main one, and converts points
 * between world, screen and draw space. Enabling appends a camera; disabling or destruction takes
 * it out, since the list holds raw pointers. The conversions read the transform's position on each
 * call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
struct CameraEntry {
    Camera* camera;
    uint64_t serial;
};
struct CameraList {
    std::vector<CameraEntry> cameras;
};
std::vector<CameraEntry>& Cameras() { return Context::Current().Get<CameraList>().cameras; }
}  // namespace

Camera::~Camera() { Unregister(); }

void Camera::OnEnable() {
    // `slot_` serves as a flag, 0 while listed and SIZE_MAX otherwise; without this check a
    // repeated enable would list the camera twice.
    if (slot_ != SIZE_MAX) return;
    serial_ = render_detail::NextCreationSerial();
    slot_ = 0;
    Cameras().push_back({this, serial_});
}

void Camera::OnDisable() { Unregister(); }

void Camera::Unregister() {
    if (slot_ == SIZE_MAX) return;
    // Keeps the order of the rest, which main() depends on.
    std::erase_if(Cameras(), [this](const CameraEntry& e) { return e.camera == this; });
    slot_ = SIZE_MAX;
}

Camera* Camera::main() {
    // Cameras are few; the list is kept in enable order.
    Camera* first = nullptr;
    for (const CameraEntry& e : Cameras()) {
        if (!e.camera->isActiveAndEnabled() || e.camera->gameObject()->IsDestroying()) continue;
        if (e.camera->CompareTag("MainCamera")) return e.camera;
        if (!first) first = e.camera;
    }
    return first;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 eye = transform()->position();
    const float unitsPerPixel = 1.f / pixelsPerUnit();
    // At the default size of 6.4, screen x 460 is 100 pixels right of centre, giving eye.x + 1.
    return {eye.x + (screen.x - kScreenWidth * 0.5f) * unitsPerPixel,
            eye.y + (screen.y - kScreenHeight * 0.5f) * unitsPerPixel, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 eye = transform()->position();
    const float ppu = pixelsPerUnit();
    return {kScreenWidth * 0.5f + (world.x - eye.x) * ppu, kScreenHeight * 0.5f + (world.y - eye.y) * ppu,
            world.z - eye.z};
}

Vector2 Camera::WorldToDrawPoint(Vector3 world) const {
    const Vector3 s = WorldToScreenPoint(world);
    // The top edge, y 1280, becomes 0.
    return {s.x, kScreenHeight - s.y};
}

}  // namespace engine
