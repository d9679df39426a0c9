#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextMetrics.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A UTF-8 label. `font` is a font key the backend's font service resolves (empty: its default
// font); each widget has its own and it can be replaced at any time. Its preferred size, for
// the layout containers, comes from the installed text measurer (see TextMetrics.h), and it is
// drawn as it was measured: the draw list carries its lines and their spacing.
class Text final : public Graphic, public ILayoutElement {
public:
    std::string text;
    std::string font;
    float fontSize = 24.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool enableWordWrapping = true;
    float lineSpacing = 1.f;
    // An outline keeps a light text readable on a bright or busy backdrop (a label on an orange
    // button): the text is drawn in `outlineColor` at the four corners `outlineWidth` logical
    // pixels around it, under the text itself. Width 0: no outline.
    Color outlineColor = Color(0.f, 0.f, 0.f, 0.f);
    float outlineWidth = 0.f;

    uint32_t uiKinds() const override { return kGraphic | kLayoutElement; }
    void Emit(DrawList& out, const GraphicPlacement& where) const override;

    // Layout: the widest line unwrapped, and the height when wrapped to the current width.
    float minWidth() const override { return 0.f; }
    float minHeight() const override { return 0.f; }
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    struct Cache {
        std::string text, font;
        float size = -1.f;
        unsigned version = ~0u;
        float value = 0.f;
    };
    // The block as laid out at the current width (0 when not wrapping), drawn as it was measured.
    struct Layout {
        std::string text, font;
        float size = -1.f, width = -2.f, spacing = 0.f;
        unsigned version = ~0u;
        TextBlock block;
        std::shared_ptr<const std::vector<TextLine>> lines;  // null for one line that is the whole text
    };
    const Layout& layout() const;

    mutable Cache widthCache_;
    mutable Layout layout_;
};

}  // namespace engine::ui
