/*
 * Builds the game's common UI pieces: each builder creates an object under the given parent, adds
 * its graphics, applies the shared style and returns the component a caller goes on to use. The
 * small builders feed the larger ones: the buttons and the bar are put together from Label,
 * Picture, Panel and Fill. Pictures and texts are set to ignore taps, so a tap reaches the button
 * or shade they lie on. Nothing is kept here between calls; a builder that sets no position leaves
 * that to its caller.
 */
#include "game/ui/widgets/Widgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/widgets/PressScale.h"
#include "game/ui/widgets/Style.h"

namespace game::widgets {

using engine::GameObject;
using engine::Transform;
using engine::ui::RectTransform;
using engine::ui::UIFactory;

GameObject* Node(const std::string& name, Transform* parent, float left, float top, float width, float height) {
    GameObject* go = UIFactory::CreateObject(name, parent);
    PlaceIn(go, left, top, width, height);
    return go;
}

RectTransform* PlaceIn(GameObject* go, float left, float top, float width, float height) {
    RectTransform* rt = RectTransform::Of(go);
    rt->PlaceFromTopLeft(left, top, {width, height});
    return rt;
}

// Covers any earlier placement, so callers that want uneven margins call it first and then set the
// offsets themselves, as BigButton does.
RectTransform* Fill(GameObject* go, float inset) {
    RectTransform* rt = RectTransform::Of(go);
    rt->Stretch();
    rt->SetOffsetMin({inset, inset});
    // The max offset is negative because it is measured from the parent's far corner: with an
    // inset of 3 in a parent 100 wide, the child runs from 3 to 97.
    rt->SetOffsetMax({-inset, -inset});
    return rt;
}

namespace {

// The one place that sets the font, shared by Label and PillLabel, so that a text looks the same
// whichever way its object was made. Wrapping is off: a text longer than its rectangle stays on
// one line.
engine::ui::Text* Styled(engine::ui::Text* text, float size, engine::Color color, engine::ui::TextAnchor alignment) {
    text->font = style::kFont;
    text->fontSize = size;
    text->color = color;
    text->alignment = alignment;
    text->enableWordWrapping = false;
    text->raycastTarget = false;
    return text;
}

}  // namespace

engine::ui::Text* Label(const std::string& name, Transform* parent, float size, engine::Color color,
                        engine::ui::TextAnchor alignment) {
    return Styled(UIFactory::CreateText(name, parent), size, color, alignment);
}

engine::ui::Text* FillLabel(const std::string& name, Transform* parent, float size, engine::Color color,
                            engine::ui::TextAnchor alignment) {
    engine::ui::Text* text = Label(name, parent, size, color, alignment);
    Fill(text->gameObject());
    return text;
}

engine::ui::Text* Outlined(engine::ui::Text* text) {
    text->outlineColor = style::kOutline;
    text->outlineWidth = style::kOutlineWidth;
    return text;
}

engine::ui::Text* PillLabel(const std::string& name, Transform* parent, float size, engine::Color color) {
    GameObject* go = UIFactory::CreateObject(name, parent);
    // The pill comes first on the object, so it draws under the text.
    auto* pill = go->AddComponent<engine::ui::Image>();
    pill->sprite = "ui_pill";
    pill->type = engine::ui::Image::Type::Sliced;
    pill->raycastTarget = false;
    // The text is added to the pill's own object, so it cannot come from Label, which creates a
    // new object; Styled gives it the same look.
    return Styled(go->AddComponent<engine::ui::Text>(), size, color, engine::ui::TextAnchor::MiddleCenter);
}

engine::ui::Image* Picture(const std::string& name, Transform* parent, const std::string& sprite) {
    engine::ui::Image* image = UIFactory::CreateImage(name, parent, sprite);
    // Without this an icon would catch the taps meant for the face it is drawn on.
    image->raycastTarget = false;
    return image;
}

engine::ui::Image* Panel(const std::string& name, Transform* parent, const std::string& sprite) {
    engine::ui::Image* image = Picture(name, parent, sprite);
    image->type = engine::ui::Image::Type::Sliced;
    return image;
}

LabelButton BigButton(const std::string& name, Transform* parent, const std::string& sprite, float labelSize) {
    LabelButton out;
    out.button = UIFactory::CreateButton(name, parent, sprite);
    // The cast is unchecked: it relies on CreateButton making an Image the button's target
    // graphic. Slicing keeps the sprite's border undistorted when the button is resized.
    static_cast<engine::ui::Image*>(out.button->targetGraphic.get())->type = engine::ui::Image::Type::Sliced;
    out.button->colors = style::PressColors();
    out.button->gameObject()->AddComponent<PressScale>();
    out.label = Outlined(Label("Label", out.button->transform(), labelSize, style::kTextLight));
    // The face sits above the button's lip: the label centres on the face.
    RectTransform* rt = Fill(out.label->gameObject());
    // Replaces the even margins Fill has just set: 8 at each side, 10 at the bottom, 2 at the top.
    // On a button 100 high the label spans 10 to 98, so its centre is at 54, 4 above the button's
    // middle.
    rt->SetOffsetMin({8.f, 10.f});
    rt->SetOffsetMax({-8.f, -2.f});
    return out;
}

engine::ui::Button* IconButton(const std::string& name, Transform* parent, const std::string& sprite,
                               const std::string& icon, float iconSize) {
    engine::ui::Button* button = UIFactory::CreateButton(name, parent, sprite);
    static_cast<engine::ui::Image*>(button->targetGraphic.get())->type = engine::ui::Image::Type::Sliced;
    button->colors = style::PressColors();
    button->gameObject()->AddComponent<PressScale>();
    engine::ui::Image* image = Picture("Icon", button->transform(), icon);
    // The icon is centred, then raised by 3 to sit on the face rather than across the lip, as the
    // label of BigButton is.
    RectTransform::Of(image->gameObject())->Place({0.5f, 0.5f}, {0.f, 3.f}, {iconSize, iconSize});
    return button;
}

// Two objects: an invisible square that carries the button and catches taps, and the visible icon
// as its child. With a hitSize of 80 and an iconSize of 50, a tap up to 15 outside the icon's edge
// still counts.
engine::ui::Button* IconOnlyButton(const std::string& name, Transform* parent, const std::string& icon, float hitSize,
                                   float iconSize) {
    // Made with CreateImage and not with Picture, which would turn off the taps this square is
    // there to take.
    engine::ui::Image* hit = UIFactory::CreateImage(name, parent, "ui_white");
    hit->color = engine::Color(1.f, 1.f, 1.f, 0.f);
    RectTransform::Of(hit->gameObject())->sizeDelta = {hitSize, hitSize};
    engine::ui::Image* image = Picture("Icon", hit->transform(), icon);
    RectTransform::Of(image->gameObject())->Place({0.5f, 0.5f}, {0.f, 0.f}, {iconSize, iconSize});
    auto* button = hit->gameObject()->AddComponent<engine::ui::Button>();
    // The press colours go to the icon; on the fully transparent square they would not show.
    button->targetGraphic = image;
    button->colors = style::PressColors();
    return button;
}

engine::ui::Slider* ProgressBar(const std::string& name, Transform* parent, const std::string& fillSprite) {
    GameObject* go = UIFactory::CreateObject(name, parent);
    Fill(Panel("Background", go->transform(), "ui_bar_bg")->gameObject());
    GameObject* area = UIFactory::CreateObject("Fill Area", go->transform());
    // The gap of 3 leaves the edge of the background visible around the fill.
    Fill(area, 3.f);
    engine::ui::Image* fill = Panel("Fill", area->transform(), fillSprite);
    Fill(fill->gameObject());
    auto* slider = go->AddComponent<engine::ui::Slider>();
    // The fill is the part that follows the slider's value, inside the area, so the margin holds
    // at every value.
    slider->fillRect = RectTransform::Of(fill->gameObject());
    slider->interactable = false;
    slider->transition = engine::ui::Selectable::Transition::None;
    // Starts the bar empty without telling listeners, as no value has changed yet from the
    // player's side.
    slider->SetValueWithoutNotify(0.f);
    return slider;
}

// Uses CreateImage and not Picture, so the shade keeps taking taps. Build it before the dialog
// under the same parent, since later siblings are drawn over it.
engine::ui::Image* Backdrop(Transform* parent) {
    engine::ui::Image* shade = UIFactory::CreateImage("Backdrop", parent, "ui_white");
    Fill(shade->gameObject());
    shade->color = style::kDim;
    return shade;
}

}  // namespace game::widgets
