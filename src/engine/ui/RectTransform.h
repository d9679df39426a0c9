#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIGeometry.h"

namespace engine {
class GameObject;
class Transform;
}

namespace engine::ui {

// The rectangle of a UI object, next to its Transform: anchors in the parent rectangle
// (normalised), a pivot (normalised in the own rectangle), the pivot's offset from the anchor
// reference point, and the size beyond the anchors' span. Local space is y up, origin at the
// pivot, as in the mobile engine.
//
// The Transform's local position is kept in step: the UI passes write it from the anchored
// position, and a local position written by anyone else (SetLocalPosition, SetParent keeping the
// world position) is taken over as the new anchored position at the next pass or geometry query.
// Before its first pass or query the anchored position decides (builders set it after adding).
// Scale and rotation come from the Transform. The helpers below write the local position at once;
// plain field writes reach the Transform at the next pass or geometry query.
// The fields a rectangle is placed by, side by side, so that the UI passes can compare them with
// a copy in one go (RectTransform's public fields).
struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.f, 0.f};
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 pivot{0.5f, 0.5f};
};

class RectTransform final : public UIBehaviour, public RectPlacement {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    const RectPlacement& placement() const { return *this; }

    uint32_t uiKinds() const override { return kRect; }

    // The RectTransform of a game object, added when it has none.
    static RectTransform* Of(GameObject* go);

    // The parent object's RectTransform, or null.
    RectTransform* parentRect() const;

    Vector2 size() const;
    // The own rectangle in local space: (-pivot * size, size).
    Rect rect() const;

    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Keeps the anchors and sets the size along one axis (the pivot stays where it is).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` pixels in, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // Fixed size at a point of the parent given in normalised coordinates (pivot there too).
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    // Fixed size, `left` and `top` in from the parent's top-left corner (anchors and pivot there),
    // as one measures a screenshot.
    void PlaceFromTopLeft(float left, float top, Vector2 size);

    // Geometry in the reference screen space (pointer coordinates: origin bottom-left, y up).
    UIMatrix localToScreen() const;
    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector2 corners[4]) const;
    Rect screenRect() const;       // axis-aligned bounds
    Vector2 screenCenter() const;  // centre of the rectangle
    Rect drawRect() const;         // bounds in draw-list space (origin top-left, y down)
    Vector2 LocalToScreen(Vector2 local) const;
    // False when the rectangle is collapsed (zero scale) and no point maps back.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The point of the parent's local space the anchored position is measured from.
    Vector2 anchorReference() const;
    // Writes the Transform's local position from the anchored position, first taking over a
    // local position someone else wrote. Called by the UI passes and the geometry queries.
    void SyncTransform();
    // The same for passes that walk down the tree and know the parent's rectangle.
    void SyncWith(Vector2 parentSize, Vector2 parentPivot, bool parentIsRect);
    // The size from the parent's size without asking the parent.
    Vector2 SizeIn(Vector2 parentSize, bool parentIsRect) const {
        return (parentIsRect ? parentSize * (anchorMax - anchorMin) : Vector2{}) + sizeDelta;
    }

private:
    Vector2 syncedLocal_{};
    bool synced_ = false;
};

// Free helpers in the style of the mobile engine's utility class.
struct RectTransformUtility {
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
        return rect && rect->ContainsScreenPoint(screenPoint);
    }
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint) {
        return rect && rect->ScreenToLocal(screenPoint, localPoint);
    }
};

}  // namespace engine::ui
