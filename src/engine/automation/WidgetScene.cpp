/*
 * Builds a demo scene with one sample of each widget state, plus a few world sprites in the band
 * below them. Build registers the art, creates the camera and world, then fills one canvas from
 * top to bottom through the Build... helpers. Positions are fixed numbers counted from the
 * top-left of a 720 x 1280 screen, so moving one block means checking its neighbours. Toggles and
 * buttons report to a shared status label, which therefore has to exist before they do.
 */
#include "engine/automation/WidgetScene.h"

#include <cstdio>
#include <string>

#include "engine/automation/WidgetArt.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

using namespace engine::ui;

// The operating-system font with Chinese glyphs (the default Latin font has none).
constexpr const char* kChineseFont = "Noto Sans CJK SC";

// Places a rectangle given from the top-left of the screen (as one reads a screenshot), inside a
// parent that covers the screen.
RectTransform* PlaceTopLeft(GameObject* go, float left, float top, float width, float height) {
    RectTransform* rt = RectTransform::Of(go);
    // Place counts upwards from the bottom-left, so the top is flipped: the title, at top 16 and
    // 60 high, gets y = 1280 - 16 - 60 = 1204.
    rt->Place({0.f, 0.f}, {left, kReferenceHeight - top - height}, {width, height});
    return rt;
}

// Places a rectangle inside its parent, from the parent's top-left corner.
RectTransform* PlaceIn(GameObject* go, float left, float top, float width, float height) {
    RectTransform* rt = RectTransform::Of(go);
    rt->PlaceFromTopLeft(left, top, {width, height});
    return rt;
}

// The group fills its parent, so children placed with PlaceTopLeft still count from the corner of
// the screen.
GameObject* Group(const char* name, Transform* parent) {
    GameObject* go = UIFactory::CreateObject(name, parent);
    RectTransform::Of(go)->Stretch();
    return go;
}

Text* Label(const char* name, Transform* parent, std::string text, float size, TextAnchor alignment) {
    Text* t = UIFactory::CreateText(name, parent, std::move(text));
    t->fontSize = size;
    t->alignment = alignment;
    // Lets a tap pass through the label to the control it sits on.
    t->raycastTarget = false;
    return t;
}

// Covers the whole parent and centres the text in it, which keeps a caption in the middle whatever
// size the parent has.
Text* FullLabel(Transform* parent, std::string text, float size, Color color = Color::White()) {
    Text* t = Label("Label", parent, std::move(text), size, TextAnchor::MiddleCenter);
    RectTransform::Of(t->gameObject())->Stretch();
    t->color = color;
    return t;
}

void BuildTexts(Transform* root) {
    Text* title = Label("Title", root, "Widgets", 44, TextAnchor::MiddleCenter);
    PlaceTopLeft(title->gameObject(), 0, 16, 720, 60);
    Text* chinese = Label("Chinese", root, "中文文本：炮塔防御 第 3 波", 32, TextAnchor::MiddleCenter);
    chinese->color = Color::FromHexRGB(0xffc93c);
    // Set by hand, because the default font could not show this text.
    chinese->font = kChineseFont;
    PlaceTopLeft(chinese->gameObject(), 0, 80, 720, 48);
    Text* paragraph = Label("Paragraph", root,
                            "A paragraph wraps at spaces to the width of its box, left-aligned, "
                            "so a long line of text becomes several.",
                            22, TextAnchor::UpperLeft);
    paragraph->color = Color::FromHexRGB(0xc8cbd6);
    PlaceTopLeft(paragraph->gameObject(), 40, 136, 640, 84);
}

void BuildImages(Transform* root) {
    GameObject* row = Group("Images", root);

    Image* panel = UIFactory::CreateImage("Panel", row->transform(), "widget_panel");
    // Sliced drawing keeps the corners at their size while the middle stretches to 150 x 110.
    panel->type = Image::Type::Sliced;
    PlaceTopLeft(panel->gameObject(), 40, 236, 150, 110);
    FullLabel(panel->transform(), "sliced", 22);

    Image* track = UIFactory::CreateImage("HBar", row->transform(), "widget_bar_bg");
    track->type = Image::Type::Sliced;
    PlaceTopLeft(track->gameObject(), 210, 272, 220, 36);
    Image* fill = UIFactory::CreateImage("Fill", track->transform(), "widget_bar_green");
    // The fill covers the whole track and fillAmount decides how much of it is drawn: 0.6 of 220
    // is 132 wide.
    RectTransform::Of(fill->gameObject())->Stretch();
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.6f;

    Image* heartBack = UIFactory::CreateImage("HeartBack", row->transform(), "widget_star");
    // A faint full star at the same place as the half-filled one, so the unfilled half still shows
    // its outline.
    heartBack->color = Color(1.f, 1.f, 1.f, 0.25f);
    PlaceTopLeft(heartBack->gameObject(), 450, 246, 90, 90);
    Image* heart = UIFactory::CreateImage("Heart", row->transform(), "widget_star");
    PlaceTopLeft(heart->gameObject(), 450, 246, 90, 90);
    heart->type = Image::Type::Filled;
    heart->fillMethod = Image::FillMethod::Vertical;
    heart->fillAmount = 0.5f;

    Image* radialBack = UIFactory::CreateImage("RadialBack", row->transform(), "widget_circle");
    radialBack->color = Color::FromHexRGB(0x2b2f4a);
    PlaceTopLeft(radialBack->gameObject(), 570, 246, 90, 90);
    Image* radial = UIFactory::CreateImage("Radial", row->transform(), "widget_circle");
    radial->color = Color::FromHexRGB(0xffc93c);
    PlaceTopLeft(radial->gameObject(), 570, 246, 90, 90);
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    // 0.7 of a full turn is 252 degrees. The dark disc in the same place shows the rest of the
    // circle.
    radial->fillAmount = 0.7f;
}

// The slider object holds three layers: a background, an area for the fill and an area for the
// handle. The component is added last and is pointed at the parts it has to move.
void BuildSlider(Transform* root) {
    GameObject* go = UIFactory::CreateObject("Slider", root);
    PlaceTopLeft(go, 60, 372, 600, 44);
    Image* background = UIFactory::CreateImage("Background", go->transform(), "widget_bar_bg");
    background->type = Image::Type::Sliced;
    RectTransform* backRect = RectTransform::Of(background->gameObject());
    backRect->Stretch();

    GameObject* fillArea = Group("Fill Area", go->transform());
    Image* fill = UIFactory::CreateImage("Fill", fillArea->transform(), "widget_bar_blue");
    fill->type = Image::Type::Sliced;
    // Keeps the fill from taking the pointer, leaving it to the background and the handle.
    fill->raycastTarget = false;
    RectTransform::Of(fill->gameObject())->Stretch();

    GameObject* handleArea = Group("Handle Slide Area", go->transform());
    Image* handle = UIFactory::CreateImage("Handle", handleArea->transform(), "widget_knob");
    RectTransform* handleRect = RectTransform::Of(handle->gameObject());
    handleRect->sizeDelta = {44.f, 44.f};

    Slider* slider = go->AddComponent<Slider>();
    slider->targetGraphic = handle;
    slider->fillRect = RectTransform::Of(fill->gameObject());
    slider->handleRect = handleRect;
    // Comes after fillRect and handleRect are assigned, so that both are known when the value is
    // set. No change event is sent.
    slider->SetValueWithoutNotify(0.35f);
}

// `status` is captured as a plain pointer by the listeners, so the label has to live as long as
// the toggles. Both are under the same canvas.
void BuildToggles(Transform* root, Text* status) {
    GameObject* row = Group("Toggles", root);
    const struct {
        const char* name;
        const char* label;
        float left;
        bool on;
    } toggles[] = {{"Music", "音乐", 60, true}, {"Sound", "Sound", 380, false}};
    for (auto& t : toggles) {
        GameObject* go = UIFactory::CreateObject(t.name, row->transform());
        // Music spans 60 to 340 and Sound 380 to 660, which leaves 60 free at both screen edges.
        PlaceTopLeft(go, t.left, 436, 280, 64);
        Image* background = UIFactory::CreateImage("Background", go->transform(), "widget_toggle_off");
        // 48 high with 8 above it, so it is centred in the 64-high row.
        PlaceIn(background->gameObject(), 0, 8, 96, 48);
        Image* check = UIFactory::CreateImage("Checkmark", background->transform(), "widget_toggle_on");
        // Being a stretched child of the "off" picture, the "on" picture hides it completely while
        // it is shown.
        RectTransform::Of(check->gameObject())->Stretch();
        check->raycastTarget = false;
        Text* label = Label("Label", go->transform(), t.label, 28, TextAnchor::MiddleLeft);
        label->raycastTarget = true;  // a tap on the label flips the toggle too
        label->font = kChineseFont;
        // Starts 16 after the 96-wide picture and ends at 112 + 168 = 280, the full width of the
        // toggle.
        PlaceIn(label->gameObject(), 112, 0, 168, 64);

        Toggle* toggle = go->AddComponent<Toggle>();
        toggle->targetGraphic = background;
        toggle->graphic = check;
        // Sets the starting state without an event, so the status line keeps its opening hint
        // until someone taps.
        toggle->SetIsOnWithoutNotify(t.on);
        // Copied into a string that the listener owns. Tapping Music when it is on writes "Music
        // off".
        const std::string name = t.name;
        toggle->onValueChanged.AddListener([status, name](bool on) {
            status->text = name + (on ? " on" : " off");
        });
    }
}

// The five buttons share one colour set and differ in state, so the tints can be compared side by
// side.
void BuildButtons(Transform* root, Text* status) {
    GameObject* row = Group("Buttons", root);
    ColorBlock colors;
    colors.normalColor = Color::White();
    colors.highlightedColor = Color::FromHexRGB(0xfff3a0);
    colors.pressedColor = Color::FromHexRGB(0xb0b0b0);
    colors.selectedColor = Color::FromHexRGB(0xa8e0ff);
    colors.disabledColor = Color(0.6f, 0.6f, 0.6f, 0.5f);
    // No fade: a colour change shows at once, and a screenshot cannot catch it halfway.
    colors.fadeDuration = 0.f;

    const char* names[] = {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};
    for (int i = 0; i < 5; ++i) {
        Button* b = UIFactory::CreateButton(names[i], row->transform(), "widget_button");
        // The cast is unchecked and relies on CreateButton making an Image the target graphic.
        static_cast<Image*>(b->targetGraphic.get())->type = Image::Type::Sliced;
        // Left edges are 24, 160, 296, 432 and 568. The last button ends at 696, so the right
        // margin is 24 as well.
        PlaceTopLeft(b->gameObject(), 24 + i * 136.f, 524, 128, 72);
        FullLabel(b->transform(), names[i], 20);
        b->colors = colors;
        const std::string name = names[i];
        b->onClick.AddListener([status, name] { status->text = name + " clicked"; });
    }
    // Only one pointer and one selection exist, so two states are shown by their colour: these
    // buttons take the highlighted and the pressed colour as their normal one.
    auto* highlighted = row->transform()->Find("Highlighted")->gameObject()->GetComponent<Button>();
    // Changes this button's own copy of the colours, so the others keep white. The lookup by name
    // depends on the spelling in `names`.
    highlighted->colors.normalColor = colors.highlightedColor;
    auto* pressed = row->transform()->Find("Pressed")->gameObject()->GetComponent<Button>();
    pressed->colors.normalColor = colors.pressedColor;
    // Makes the button use disabledColor and refuse taps.
    row->transform()->Find("Disabled")->gameObject()->GetComponent<Button>()->interactable = false;
}

// Selects its button on the first frame (a selection belongs to the event system, which exists
// only once the scene runs).
struct SelectOnStart : Component {
    // A Ref rather than a plain pointer, so Start can test whether there still is a button to
    // select.
    Ref<Button> button;
    void Start() override {
        if (Button* b = button.get()) b->Select();
    }
};

void BuildHalfAlpha(Transform* root) {
    GameObject* go = UIFactory::CreateObject("HalfAlpha", root);
    PlaceTopLeft(go, 40, 616, 640, 96);
    CanvasGroup* group = go->AddComponent<CanvasGroup>();
    // Set once on the group, not on each graphic, so the panel, the gem and the label all fade
    // together.
    group->alpha = 0.5f;
    Image* panel = go->AddComponent<Image>();
    panel->sprite = "widget_panel_light";
    panel->type = Image::Type::Sliced;
    Image* icon = UIFactory::CreateImage("Gem", go->transform(), "widget_diamond");
    // 64 high with 16 above it, so it is centred in the 96-high panel.
    PlaceIn(icon->gameObject(), 24, 16, 64, 64);
    Text* label = Label("Label", go->transform(), "Canvas group at half alpha", 26, TextAnchor::MiddleLeft);
    label->color = Color::FromHexRGB(0x1d1a2b);
    // Starts 16 after the gem, which ends at 24 + 64 = 88.
    PlaceIn(label->gameObject(), 104, 0, 520, 96);
}

// A scrolling list in three levels: the framed List carries the ScrollRect, Viewport is the window
// inside the frame, and Content holds the rows and is moved by scrolling.
void BuildList(Transform* root) {
    GameObject* go = UIFactory::CreateObject("List", root);
    PlaceTopLeft(go, 40, 732, 640, 240);
    Image* frame = go->AddComponent<Image>();
    frame->sprite = "widget_panel";
    frame->type = Image::Type::Sliced;

    GameObject* viewport = UIFactory::CreateObject("Viewport", go->transform());
    RectTransform* viewRect = RectTransform::Of(viewport);
    viewRect->Stretch();
    // An inset of 12 on each side leaves a window of 616 x 216 inside the 640 x 240 frame.
    viewRect->SetOffsetMin({12.f, 12.f});
    viewRect->SetOffsetMax({-12.f, -12.f});

    GameObject* content = UIFactory::CreateObject("Content", viewport->transform());
    RectTransform* contentRect = RectTransform::Of(content);
    // Anchored along the viewport's top edge with the pivot at the top, so added height grows
    // downwards and the first row stays at the top.
    contentRect->anchorMin = {0.f, 1.f};
    contentRect->anchorMax = {1.f, 1.f};
    contentRect->pivot = {0.5f, 1.f};
    contentRect->anchoredPosition = {0.f, 0.f};
    // With the anchors spread from 0 to 1, a zero width delta means as wide as the viewport. The
    // height is left to the fitter below.
    contentRect->sizeDelta = {0.f, 0.f};
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6.f;
    // Together these two give a row its preferred height and no share of any spare room.
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    // Makes the content as tall as its rows. Ten rows would need 10 x 40 + 9 x 6 = 454, more than
    // the window's 216, so there would be something to scroll.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    for (int i = 1; i <= WidgetScene::kListRows; ++i) {
        char name[16];
        // Two digits keep the names in order when sorted: Row01, Row02 and so on. snprintf cannot
        // write past the buffer.
        std::snprintf(name, sizeof name, "Row%02d", i);
        Image* row = UIFactory::CreateImage(name, content->transform(), "widget_rounded");
        row->type = Image::Type::Sliced;
        // Odd rows are darker than even ones, which makes the scrolling easy to see.
        row->color = i % 2 ? Color::FromHexRGB(0x4b566b) : Color::FromHexRGB(0x5d6577);
        // This is the height the layout group reads, so the row needs no size of its own.
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40.f);
        Text* label = Label("Label", row->transform(), "Row " + std::to_string(i) + (i % 3 == 0 ? "  第" + std::to_string(i) + "行" : ""),
                            22, TextAnchor::MiddleLeft);
        // Needed for every third row, which has Chinese characters after its number.
        label->font = kChineseFont;
        RectTransform* labelRect = RectTransform::Of(label->gameObject());
        labelRect->Stretch();
        labelRect->SetOffsetMin({16.f, 0.f});
    }

    ScrollRect* scroll = go->AddComponent<ScrollRect>();
    // Both rectangles have to be set by hand, as the component is told here which object moves and
    // inside which window.
    scroll->content = contentRect;
    scroll->viewport = viewRect;
    scroll->horizontal = false;
    scroll->vertical = true;
}

void BuildWorld() {
    GameObject* cameraObject = CreateGameObject("Main Camera");
    cameraObject->tag = "MainCamera";
    // Set back on z, so the sprites at z 0 lie in front of the camera.
    cameraObject->transform()->SetPosition({0.f, 0.f, -10.f});
    cameraObject->AddComponent<Camera>();

    // 100 pixels a unit: the bottom band of the screen, below the widgets, is y -3.6 to -6.4.
    GameObject* world = CreateGameObject("World");
    const struct {
        const char* name;
        const char* sprite;
        Vector3 position;
        int order;
    } sprites[] = {
        {"Turret", "widget_square", {-2.2f, -5.0f, 0.f}, 0},
        {"Enemy", "widget_blob", {0.f, -5.0f, 0.f}, 0},
        {"Coin", "widget_dot", {1.6f, -4.6f, 0.f}, 2},
        {"Tree", "widget_triangle", {2.6f, -5.3f, 0.f}, 1},
    };
    for (auto& s : sprites) {
        GameObject* go = CreateGameObject(s.name, world->transform());
        // With the camera at the origin, the turret's (-2.2, -5.0) is 140 pixels from the left and
        // 1140 from the top.
        go->transform()->SetPosition(s.position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = s.sprite;
        r->sortingOrder = s.order;
    }
    GameObject* barrel = CreateGameObject("Barrel", world->transform()->Find("Turret"));
    // Centred on the turret, its parent. The turn of 30 makes it stand out from the square.
    barrel->transform()->SetLocalPosition({0.f, 0.f, 0.f});
    barrel->transform()->SetRotation(30.f);
    auto* r = barrel->AddComponent<SpriteRenderer>();
    r->sprite = "widget_bar";
    // One above the turret's 0, so the barrel is drawn over it.
    r->sortingOrder = 1;
}

}  // namespace

void WidgetScene::Build(Scene&) {
    // Comes first because the objects built below refer to the "widget_*" sprites by name.
    RegisterWidgetArt();
    BuildWorld();

    Canvas* canvas = UIFactory::CreateCanvas("Widgets");
    // The canvas covers the screen, which PlaceTopLeft needs from the parent it is given.
    Transform* root = canvas->transform();
    BuildTexts(root);
    BuildImages(root);
    BuildSlider(root);

    // Created before the toggles and buttons, whose listeners keep a pointer to it.
    Text* status = Label("Status", root, "Tap a button or a toggle", 24, TextAnchor::MiddleCenter);
    // Fits just below the list, which ends at 732 + 240 = 972.
    PlaceTopLeft(status->gameObject(), 0, 984, 720, 36);
    status->color = Color::FromHexRGB(0x6ad35a);

    BuildToggles(root, status);
    BuildButtons(root, status);
    auto* selector = canvas->gameObject()->AddComponent<SelectOnStart>();
    // The path lookup finds the button only after BuildButtons has run. Selecting it is left to
    // Start.
    selector->button = root->Find("Buttons/Selected")->gameObject()->GetComponent<Button>();
    BuildHalfAlpha(root);
    BuildList(root);
}

}  // namespace engine
