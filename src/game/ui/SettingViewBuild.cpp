// The settings dialog: a row per setting (icon, caption, control), then the rate and quit buttons.
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/SettingView.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::ui::TextAnchor;
using namespace widgets;

// Rows of 96 px at steps of 104 px leave 8 px between neighbours.
constexpr float kRowHeight = 96.f;
constexpr float kRowStep = 104.f;
constexpr float kBodyWidth = 580.f;
constexpr float kControlLeft = 216.f;

// A row's icon (when it has one) and caption; returns the caption.
engine::ui::Text* RowStart(Transform* body, const char* name, const char* icon, float top) {
    // 20 px above and below the 56 px icon centre it in the 96 px row. A null icon leaves the
    // space empty, as the language row needs for its flag.
    if (icon) PlaceIn(Picture(std::string(name) + "Icon", body, icon)->gameObject(), 0.f, top + 20.f, 56.f, 56.f);
    engine::ui::Text* caption = Label(std::string(name) + "Caption", body, style::kBody, style::kTextLight,
                                      TextAnchor::MiddleLeft);
    // The caption runs from 68 to 208, being 216 - 76 = 140 px wide, and so ends 8 px before the
    // controls.
    PlaceIn(caption->gameObject(), 68.f, top, kControlLeft - 76.f, kRowHeight);
    return caption;
}

// A volume slider: a track, a golden fill and a knob, 88 px tall to touch.
engine::ui::Slider* Volume(Transform* body, const char* name, float top) {
    // The 4 px offset centres the 88 px control in its 96 px row. Its width is 580 - 216 = 364 px,
    // up to the right edge of the body.
    GameObject* go = Node(name, body, kControlLeft, top + 4.f, kBodyWidth - kControlLeft, style::kMinTouch);
    // The track, fill and knob are pictures that take no taps: an invisible face over the whole
    // row takes the finger, so a press anywhere along it sets the volume and a drag follows.
    engine::ui::Image* face = go->AddComponent<engine::ui::Image>();
    face->sprite = "ui_white";
    face->color = engine::Color(1.f, 1.f, 1.f, 0.f);
    engine::ui::Image* track = Panel("Background", go->transform(), "ui_bar_bg");
    engine::ui::RectTransform* trackRect = Fill(track->gameObject());
    // Insets of 30 px at top and bottom leave a bar 28 px high out of the 88.
    trackRect->SetOffsetMin({0.f, 30.f});
    trackRect->SetOffsetMax({0.f, -30.f});
    GameObject* area = engine::ui::UIFactory::CreateObject("Fill Area", go->transform());
    engine::ui::RectTransform* areaRect = Fill(area);
    // 33 px insets make the fill 22 px high, so 3 px of the track show above and below it. The
    // slider resizes the fill inside this area, which is why it has a parent of its own.
    areaRect->SetOffsetMin({4.f, 33.f});
    areaRect->SetOffsetMax({-4.f, -33.f});
    engine::ui::Image* fill = Panel("Fill", area->transform(), "ui_bar_fill_gold");
    Fill(fill->gameObject());
    GameObject* slide = engine::ui::UIFactory::CreateObject("Handle Slide Area", go->transform());
    engine::ui::RectTransform* slideRect = Fill(slide);
    // The knob spans the slide area's height (the slider drives its vertical anchors): 56 px.
    slideRect->SetOffsetMin({26.f, 16.f});
    slideRect->SetOffsetMax({-26.f, -16.f});
    engine::ui::Image* knob = Picture("Handle", slide->transform(), "ui_slider_knob");
    // Only the width is set here. The zero adds nothing to the height that comes from the anchors:
    // 88 - 2 × 16 = 56 px, which keeps the knob square.
    engine::ui::RectTransform::Of(knob->gameObject())->sizeDelta = {56.f, 0.f};

    auto* slider = go->AddComponent<engine::ui::Slider>();
    slider->targetGraphic = knob;
    slider->colors = style::PressColors();
    slider->fillRect = engine::ui::RectTransform::Of(fill->gameObject());
    slider->handleRect = engine::ui::RectTransform::Of(knob->gameObject());
    // Starts at full volume without calling listeners, so building the dialog changes no sound
    // setting.
    slider->SetValueWithoutNotify(1.f);
    return slider;
}

// An on/off switch whose looks are two objects, one of them shown.
engine::ui::Button* Switch(Transform* body, const char* name, float top, engine::Ref<GameObject>& on,
                           engine::Ref<GameObject>& off) {
    // The transparent face covers the whole touch area, and the two looks lie inside it as
    // children.
    engine::ui::Image* hit = engine::ui::UIFactory::CreateImage(name, body, "ui_white");
    hit->color = engine::Color(1.f, 1.f, 1.f, 0.f);
    // Left edge 580 - 150 = 430, so the switch ends flush with the right side of the body.
    PlaceIn(hit->gameObject(), kBodyWidth - 150.f, top + 4.f, 150.f, style::kMinTouch);
    GameObject* onLook = Picture("On", hit->transform(), "ui_toggle_on")->gameObject();
    PlaceIn(onLook, 10.f, 8.f, 132.f, 72.f);
    GameObject* offLook = Picture("Off", hit->transform(), "ui_toggle_off")->gameObject();
    PlaceIn(offLook, 10.f, 8.f, 132.f, 72.f);
    offLook->SetActive(false);  // both switches start on
    // These write the view's own fields, such as virOn and virOff, through which the toggle
    // methods later swap the looks.
    on = onLook;
    off = offLook;
    auto* button = hit->gameObject()->AddComponent<engine::ui::Button>();
    button->targetGraphic = hit;
    // The button's graphic is invisible, so a press tint would have nothing to act on; the swapped
    // looks show the change.
    button->transition = engine::ui::Selectable::Transition::None;
    return button;
}

}  // namespace

// Lays the rows at multiples of kRowStep (0, 104, 208, 312 and 416) and hands the view the widgets
// its methods use. The listeners hold on to the view, so it has to live as long as the controls
// can fire.
void BuildSettingView(SettingView& view, Transform& panel) {
    const DialogFrame dialog = BuildDialogFrame(&panel, 250.f, 620.f, 730.f);
    view.settingTxt = dialog.title;
    dialog.close->onClick.AddListener(&view, &SettingView::HideView);
    Transform* body = dialog.body->transform();

    view.musicTxt = RowStart(body, "Music", "icon_music", 0.f);
    view.musicSlider = Volume(body, "MusicSlider", 0.f);
    // The value passed in is ignored because SetMusic reads the slider, which is already stored in
    // the view at this point.
    view.musicSlider->onValueChanged.AddListener([&view](float) { view.SetMusic(); });

    view.soundTxt = RowStart(body, "Sound", "icon_sound", kRowStep);
    view.soundSlider = Volume(body, "SoundSlider", kRowStep);
    view.soundSlider->onValueChanged.AddListener([&view](float) { view.SetSound(); });

    view.vibrationTxt = RowStart(body, "Vibration", "icon_vibration", 2.f * kRowStep);
    Switch(body, "VibrationSwitch", 2.f * kRowStep, view.virOn, view.virOff)
        ->onClick.AddListener(&view, &SettingView::ToggleVir);

    view.alarmTxt = RowStart(body, "Alarm", "icon_clock", 3.f * kRowStep);
    Switch(body, "AlarmSwitch", 3.f * kRowStep, view.alarmOn, view.alarmOff)
        ->onClick.AddListener(&view, &SettingView::ToggleAlarm);

    const float langTop = 4.f * kRowStep;
    view.langImg = Picture("Flag", body, "flag_cn");
    // The flag takes the icon's place in the row: 26 + 44 + 26 = 96 px, centred.
    PlaceIn(view.langImg->gameObject(), 0.f, langTop + 26.f, 58.f, 44.f);
    // This caption has no field in the view. It carries its own text key, and RefreshLangLabels in
    // SetLangText keeps it current.
    SetLangLabel(RowStart(body, "Language", nullptr, langTop), "SETTING_LANGUAGE");
    // The order matters: SetFlag shows the second entry, the same flag the picture starts with.
    view.langSprList = {"flag_en", "flag_cn"};
    LabelButton language = BigButton("LanguageButton", body, "ui_button_blue", style::kBody);
    // Runs from 280 to 580, 300 px wide.
    PlaceIn(language.button->gameObject(), kControlLeft + 64.f, langTop + 4.f, kBodyWidth - kControlLeft - 64.f,
            style::kMinTouch);
    view.langTxt = language.label;
    language.button->onClick.AddListener(&view, &SettingView::SwitchLang);

    // 5 × 104 + 24 = 544, which is 32 px below the end of the language row at 512.
    const float buttonsTop = 5.f * kRowStep + 24.f;
    // Two such widths and one gap fill the 580 px exactly.
    const float buttonWidth = (kBodyWidth - style::kGap) / 2.f;
    LabelButton rate = BigButton("RateButton", body, "ui_button_orange", style::kHeading);
    PlaceIn(rate.button->gameObject(), 0.f, buttonsTop, buttonWidth, style::kButtonHeight);
    view.rateTxt = rate.label;
    rate.button->onClick.AddListener(&view, &SettingView::Rate);
    LabelButton quit = BigButton("QuitButton", body, "ui_button_red", style::kHeading);
    PlaceIn(quit.button->gameObject(), buttonWidth + style::kGap, buttonsTop, buttonWidth, style::kButtonHeight);
    view.quitGameTxt = quit.label;
    quit.button->onClick.AddListener(&view, &SettingView::QuitGame);
}

}  // namespace game
