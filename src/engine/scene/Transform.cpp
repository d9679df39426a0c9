/*
 * Works out world placement by walking the parent links on each request; no world value is stored.
 * World setters convert to local values and pass through Write, which advances the version and
 * tells the listener only on a real change. SetParent, Detach and SetSiblingIndex keep parent_ and
 * the parent's children_ in step, and report to GameObject when a watched object is involved.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    // Each level scales, rotates, then shifts, from this transform up to the root. With scale 2,
    // rotation 90 and position (5, 0), the local point (1, 0) becomes (2, 0), (0, 2), then (5, 2).
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + RotateAboutZ(Vector3::Scale(t->localScale_, p), t->localRotation_);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the levels in the opposite order, root first, and within a level shift, rotation,
    // then scale: (5, 2) goes back to (0, 2), (2, 0) and (1, 0).
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = RotateAboutZ(p - localPosition_, -localRotation_);
    // An axis scaled to zero has no inverse; it reads as 0.
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

// A plain sum, not wrapped: 350 under a parent at 20 reads 370.
float Transform::rotation() const {
    float r = 0.f;
    for (const Transform* t = this; t; t = t->parent_) r += t->localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) { Write(localRotation_, degrees - (parent_ ? parent_->rotation() : 0.f)); }

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Vector3 Transform::right() const { return RotateAboutZ(Vector3{1.f, 0.f, 0.f}, rotation()); }
Vector3 Transform::up() const { return RotateAboutZ(Vector3{0.f, 1.f, 0.f}, rotation()); }

void Transform::SetRight(Vector3 direction) {
    // A zero direction has no angle, so the rotation stays as it is.
    if (direction.x == 0.f && direction.y == 0.f) return;
    SetRotation(std::atan2(direction.y, direction.x) / Mathf::Deg2Rad);
}

void Transform::RotateAround(Vector3 point, float degrees) {
    SetPosition(point + RotateAboutZ(position() - point, degrees));
    Write(localRotation_, localRotation_ + degrees);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent from below this transform would close a loop, and the walks up parent_ would never
    // end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    if (gameObject()->watched() || (parent_ && parent_->gameObject()->watched()) || (parent && parent->gameObject()->watched()))
        GameObject::NoteWatchedChange();
    // World values must be read while the old parent is still linked.
    const Vector3 worldPos = position();
    const float worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Detach();
    parent_ = parent;
    Moved();
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        // World scale 6 under a parent of 2 becomes local 3; under a parent scaled to zero the
        // world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
        Write(localScale_, Vector3{safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    GameObject* go = gameObject();
    if (parent && parent->gameObject()->scene() != go->scene()) Engine::Current()->MoveToScene(go, parent->gameObject()->scene());
    go->RefreshActive();
}

void Transform::Detach() {
    if (!parent_) return;
    if (gameObject()->watched() || parent_->gameObject()->watched()) GameObject::NoteWatchedChange();
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    Moved();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    if (gameObject()->watched()) GameObject::NoteWatchedChange();
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so size() means the last place: of four children three remain, and
    // index 3 or more appends.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Takes the first child of each name and does not go back: if the first "a" has no "b", "a/b"
// gives null even when a second "a" has one. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject()->name == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

}  // namespace engine
