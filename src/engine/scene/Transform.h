#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

// Position, rotation (degrees about the z axis: the game is 2D) and scale in a hierarchy.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { Write(localPosition_, p); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { Write(localScale_, s); }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { Write(localRotation_, degrees); }

    // Advances whenever the local position, scale or rotation takes a new value (a write of the
    // value it has counts nothing) or the parent changes, so that who keeps something worked out
    // from them can tell cheaply whether it still holds.
    uint32_t localVersion() const { return version_; }

    // Told whenever the local version advances, with the number it was given: the physics world
    // listens to the transforms of its colliders, so that it reads only those that moved. One
    // listener per transform.
    class MoveListener {
    public:
        virtual void TransformMoved(uint32_t ticket) = 0;

    protected:
        ~MoveListener() = default;
    };
    void Listen(MoveListener* listener, uint32_t ticket) {
        listener_ = listener;
        ticket_ = ticket;
    }
    MoveListener* moveListener() const { return listener_; }
    uint32_t moveTicket() const { return ticket_; }

    // Inline: a crowd reads and moves its members' positions in every frame, most of them roots.
    Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetPosition(Vector3 p) { Write(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p); }
    float rotation() const;
    void SetRotation(float degrees);
    Vector3 lossyScale() const;

    // Local axes in world space.
    Vector3 right() const;
    Vector3 up() const;
    // Turns the object so that its local x axis points along `direction`.
    void SetRight(Vector3 direction);
    // Rotates about `point` by `degrees` (counter-clockwise) around the z axis.
    void RotateAround(Vector3 point, float degrees);
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Asks memory for the fields a placement reads (local position, scale, rotation, parent: one
    // cache line), ahead of a pass that will read them.
    void PrefetchPlacement() const { __builtin_prefetch(&localPosition_); }

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    // A direct child by name, or a path of names joined by "/" below this transform.
    Transform* Find(std::string_view path) const;
    // The first descendant (depth first, sibling order) with this name.
    Transform* FindDeep(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;
    void Detach();
    template <class T> void Write(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Moved();
    }
    void Moved() {
        ++version_;
        if (listener_) listener_->TransformMoved(ticket_);
    }

    Vector3 localPosition_{};
    Vector3 localScale_{1.f, 1.f, 1.f};
    float localRotation_ = 0.f;
    uint32_t version_ = 0;
    Transform* parent_ = nullptr;
    MoveListener* listener_ = nullptr;
    uint32_t ticket_ = 0;
    std::vector<Transform*> children_;
};

}  // namespace engine
