#pragma once
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Where a graphic lands in the frame: its rectangle in draw-list space before rotation, the
// rotation centre (normalised in that rectangle), the rotation, and the alpha of its groups.
struct GraphicPlacement {
    Rect dest;
    Vector2 pivot{0.5f, 0.5f};
    float rotation = 0.f;
    float alpha = 1.f;
};

// A widget that draws and can take taps: its colour, times a tint the selectables fade (the
// mobile engine keeps it on the canvas renderer), times the alpha of its canvas groups.
class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    uint32_t uiKinds() const override { return kGraphic; }

    // Its RectTransform (added when missing).
    RectTransform* rectTransform() const;
    // The canvas it draws in (the nearest enabled one above), or null.
    Canvas* canvas() const;

    // The tint now, part way through a fade if one runs.
    Color tint() const;
    void SetTint(Color value);
    // Fades the tint to `target` over `duration` seconds of real time (or of scaled time), from
    // the tint it has now. `useAlpha` / `useRGB` pick which channels change. An inactive object or
    // a zero duration takes the colour at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool fading() const;

    // Colour that goes into the draw list.
    Color drawColor(float groupAlpha) const {
        Color c = color * tint();
        c.a *= groupAlpha;
        return c;
    }
    virtual void Emit(DrawList& out, const GraphicPlacement& where) const = 0;

    void Awake() override;

private:
    double now() const;
    Color from_ = Color::White();
    Color to_ = Color::White();
    double start_ = 0.0;
    float duration_ = 0.f;
    bool realtime_ = true;
};

}  // namespace engine::ui
