#include "game/scenes/StartScene.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/automation/DumpRegistry.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/FormatPattern.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/platform/sidebar/AddSidebarPanel.h"
#include "game/platform/start/GameStartAgreement.h"
#include "game/platform/start/PrivacyPolicyManager.h"
#include "game/platform/start/PrivacyPolicyManagerKestrel.h"
#include "game/platform/start/StartGameButtonPulse.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneParts.h"
#include "game/settings/AudioManager.h"
#include "game/settings/ChineseFontManager.h"
#include "game/settings/SupportedLanguages.h"
#include "game/ui/NotifyView.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/ScrollHint.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace engine::ui;
using widgets::PlaceIn;

constexpr float kScreenWidth = kReferenceWidth;
const Color kLink = Color::FromHexRGB(0x7fd3ff);  // the policy links

std::string T(const char* key) { return engine::LocalizationManager::GetText(key); }

// A rectangle centred horizontally in its parent, `top` down from the parent's top edge.
RectTransform* PlaceCentred(GameObject* go, float top, float width, float height) {
    return PlaceIn(go, (kScreenWidth - width) / 2.f, top, width, height);
}

// A fixed label, its text looked up now and again when the language is refreshed.
Text* KeyLabel(const char* name, Transform* parent, const char* key, float size, Color color,
               TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text* text = widgets::Label(name, parent, size, color, alignment);
    SetLangLabel(text, key);
    return text;
}

// A paragraph: a label that wraps to its width.
Text* Paragraph(const char* name, Transform* parent, const char* key, float size, Color color) {
    Text* text = KeyLabel(name, parent, key, size, color);
    text->enableWordWrapping = true;
    text->lineSpacing = 1.3f;
    return text;
}

// A label with a dark outline, so it reads on the bright map.
Text* OutlinedLabel(const char* name, Transform* parent, const char* key, float size, Color color, float top,
                    float height) {
    Text* label = widgets::Outlined(KeyLabel(name, parent, key, size, color));
    label->outlineWidth = std::max(style::kOutlineWidth, size * 0.04f);
    PlaceCentred(label->gameObject(), top, 700, height);
    return label;
}

widgets::LabelButton KeyButton(const char* name, Transform* parent, const char* sprite, const char* key, float size) {
    widgets::LabelButton b = widgets::BigButton(name, parent, sprite, size);
    SetLangLabel(b.label, key);
    return b;
}

// A text that is a button: the policy links.
Button* TextButton(const char* name, Transform* parent, const char* key, float size, Color color) {
    Text* text = KeyLabel(name, parent, key, size, color);
    text->raycastTarget = true;
    auto* button = text->gameObject()->AddComponent<Button>();
    button->targetGraphic = text;
    button->colors = style::PressColors();
    return button;
}

// A full-screen modal of its own name, holding a dialog in the shared frame.
widgets::DialogFrame Modal(const char* name, Transform* parent, float top, float width, float height,
                           const char* titleKey) {
    GameObject* root = engine::ui::UIFactory::CreateObject(name, parent);
    widgets::Fill(root);
    widgets::DialogFrame frame = widgets::BuildDialogFrame(root->transform(), top, width, height);
    SetLangLabel(frame.title, titleKey);
    return frame;
}

GameObject* RootOf(const widgets::DialogFrame& frame) { return frame.panel->transform()->parent()->gameObject(); }

// A scrolling policy text; the text widget starts empty and is filled by the privacy
// interface's built-in texts. The text sits in a padded content column, so scrolled to its end
// the last line keeps the same distance from the frame's edge as the first line at the top.
Text* ScrollingText(Transform* parent, float left, float top, float width, float height) {
    Image* frame = widgets::Panel("Viewport", parent, "ui_panel_dark");
    frame->raycastTarget = true;  // a drag anywhere on the text scrolls it
    PlaceIn(frame->gameObject(), left, top, width, height);
    auto* scroll = frame->gameObject()->AddComponent<ScrollRect>();
    GameObject* column = UIFactory::CreateObject("Content", frame->transform());
    RectTransform* rt = RectTransform::Of(column);
    rt->anchorMin = {0.f, 1.f};
    rt->anchorMax = {1.f, 1.f};
    rt->pivot = {0.5f, 1.f};
    rt->anchoredPosition = {0.f, 0.f};
    rt->sizeDelta = {0.f, height};
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    const int pad = static_cast<int>(style::kPadding);
    layout->padding = {pad, pad, pad, pad};
    layout->childForceExpandHeight = false;
    column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* text = widgets::Label("Text", column->transform(), style::kSmall, style::kTextLight, TextAnchor::UpperLeft);
    text->enableWordWrapping = true;
    // A long read: lines a quarter apart more than the font's own height.
    text->lineSpacing = 1.25f;
    scroll->content = rt;
    scroll->viewport = RectTransform::Of(frame->gameObject());
    widgets::AddScrollHint(*scroll, style::kListShade);
    return text;
}

struct StartWidgets {
    GameStartAgreement* agreement = nullptr;
    LMSDK::PrivacyPolicyManager* privacy = nullptr;
    Transform* canvas = nullptr;
    GameObject* toggleArea = nullptr;
    GameObject* loadingPanel = nullptr;
    Image* loadingFill = nullptr;
};

// The first world behind everything, darkened at the edges, with the turret in the middle.
void BuildBackdrop(Transform* canvas) {
    Image* map = widgets::Picture("Map", canvas, "map_world_0");
    PlaceCentred(map->gameObject(), 0, 1100, 1280);
    Image* shade = widgets::Picture("Shade", canvas, "ui_white");
    shade->color = Color(0.08f, 0.06f, 0.2f, 0.35f);
    widgets::Fill(shade->gameObject());
    widgets::Fill(widgets::Picture("Vignette", canvas, "start_vignette")->gameObject());

    GameObject* hero = widgets::Node("Hero", canvas, (kScreenWidth - 560) / 2.f, 330, 560, 520);
    widgets::PlaceIn(widgets::Picture("LightBurst", hero->transform(), "ui_burst")->gameObject(), 40, 20, 480, 480);
    struct Enemy {
        const char* sprite;
        float left, top, size;
    };
    const Enemy enemies[] = {
        {"enemy_walker_walk_1", 20, 300, 120},
        {"enemy_runner_walk_2", 420, 330, 110},
        {"enemy_shooter_walk_0", 60, 70, 100},
        {"enemy_walker_walk_3", 410, 60, 96},
    };
    for (const Enemy& e : enemies)
        PlaceIn(widgets::Picture("Enemy", hero->transform(), e.sprite)->gameObject(), e.left, e.top, e.size, e.size);
    Image* base = widgets::Picture("TurretBase", hero->transform(), "turret_base");
    PlaceIn(base->gameObject(), 170, 150, 220, 220);
    Image* barrel = widgets::Picture("TurretBarrel", base->transform(), "turret_barrel");
    RectTransform* rt = RectTransform::Of(barrel->gameObject());
    rt->pivot = {36.f / 128.f, 0.5f};
    rt->sizeDelta = {220.f, 110.f};
    barrel->transform()->SetLocalRotation(35.f);
}

void BuildTitle(Transform* canvas) {
    PlaceCentred(widgets::Panel("TitlePlate", canvas, "ui_header")->gameObject(), 150, 560, 150);
    OutlinedLabel("GameTitle", canvas, "GAME_TITLE", 88, style::kTextLight, 160, 120);
    OutlinedLabel("GameSubtitle", canvas, "GAME_SUBTITLE", style::kHeading, style::kTextGold, 300, 50);
}

// The consent row: tick box, "I agree to", the two policy links.
GameObject* BuildToggleArea(StartWidgets& w) {
    GameObject* area = widgets::Node("PrivacyToggleArea", w.canvas, 10, 1026, 700, style::kMinTouch);
    auto* row = area->AddComponent<HorizontalLayoutGroup>();
    row->childAlignment = TextAnchor::MiddleCenter;
    row->spacing = 4;
    row->childForceExpandWidth = row->childForceExpandHeight = false;

    // The box is drawn at 52 pixels inside a hit area a finger finds.
    Image* hit = UIFactory::CreateImage("PrivacyToggle", area->transform(), "ui_white");
    hit->color = Color(1.f, 1.f, 1.f, 0.f);
    auto* size = hit->gameObject()->AddComponent<LayoutElement>();
    size->SetPreferredWidth(style::kMinTouch - 20.f);
    size->SetPreferredHeight(style::kMinTouch);
    Image* box = widgets::Picture("Box", hit->transform(), "start_checkbox");
    RectTransform::Of(box->gameObject())->Place({0.5f, 0.5f}, {0.f, 0.f}, {52.f, 52.f});
    Image* tick = widgets::Picture("Checkmark", box->transform(), "start_checkmark");
    widgets::Fill(tick->gameObject());
    auto* toggle = hit->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = box;
    toggle->graphic = tick;
    toggle->toggleTransition = Toggle::ToggleTransition::None;

    KeyLabel("AgreeText", area->transform(), "START_AGREE_PREFIX", style::kSmall, style::kTextLight);
    Button* privacy = TextButton("PrivacyButton", area->transform(), "START_PRIVACY_LINK", style::kSmall, kLink);
    KeyLabel("AndText", area->transform(), "START_AND", style::kSmall, style::kTextLight);
    Button* terms = TextButton("TermsButton", area->transform(), "START_TERMS_LINK", style::kSmall, kLink);

    w.agreement->PrivacyToggle = toggle;
    w.agreement->PrivacyButton = privacy;
    w.agreement->TermsButton = terms;
    w.privacy->privacyToggle = toggle;
    w.privacy->privacyToggleArea = area;
    return area;
}

void BuildStartButton(StartWidgets& w) {
    Button* start = KeyButton("StartGameButton", w.canvas, "ui_button_green", "START_GAME", 48).button;
    // Centred on its pivot, so the pulse grows it from the middle.
    RectTransform* rt = RectTransform::Of(start->gameObject());
    rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
    rt->anchoredPosition = {0.f, -925.f};
    rt->sizeDelta = {400.f, 130.f};
    auto* pulse = start->gameObject()->AddComponent<StartGameButtonPulse>();
    start->onClick.AddListener(pulse, &StartGameButtonPulse::OnStartGameClick);
    w.agreement->StartGameButton = start;
    w.privacy->startGameButtonPulse = pulse;
}

void BuildFooter(Transform* canvas) {
    Text* advice = Paragraph("HealthAdvice", canvas, "HEALTH_ADVICE", 19, style::kTextSoft);
    PlaceCentred(advice->gameObject(), 1130, 680, 70);
    Text* version = widgets::Label("Version", canvas, 18, Color(1, 1, 1, 0.5f), TextAnchor::MiddleRight);
    version->text = engine::FormatPattern(T("START_VERSION"), engine::Application::version());
    PlaceIn(version->gameObject(), 420, 1234, 280, 30);
}

// A policy's panel: the scrolling text with a big button under it, in `content` (the body, or a
// child of it the agree button is looked up under).
struct PolicyPanel {
    widgets::DialogFrame frame;
    Text* text = nullptr;
    Button* button = nullptr;
};

PolicyPanel BuildPolicyPanel(Transform* canvas, const char* name, const char* titleKey, const char* contentName,
                             const char* buttonName, const char* buttonSprite, const char* buttonKey) {
    constexpr float kWidth = 660, kHeight = 1040, kTop = 150;
    PolicyPanel p;
    p.frame = Modal(name, canvas, kTop, kWidth, kHeight, titleKey);
    Transform* content = p.frame.body->transform();
    if (contentName) {
        GameObject* child = UIFactory::CreateObject(contentName, content);
        widgets::Fill(child);
        content = child->transform();
    }
    const float bodyWidth = kWidth - 2 * style::kPadding;
    const float bodyHeight = RectTransform::Of(p.frame.body)->sizeDelta.y;
    p.text = ScrollingText(content, 0, 24, bodyWidth, bodyHeight - 170);
    p.button = KeyButton(buttonName, content, buttonSprite, buttonKey, 36).button;
    PlaceIn(p.button->gameObject(), (bodyWidth - 420) / 2, bodyHeight - 120, 420, 110);
    RootOf(p.frame)->SetActive(false);
    return p;
}

void BuildPrivacyPanel(StartWidgets& w) {
    PolicyPanel p = BuildPolicyPanel(w.canvas, "PrivacyPolicyPanel", "PRIVACY_TITLE", "ContentPanel", "TYButton",
                                     "ui_button_green", "PRIVACY_AGREE");
    w.agreement->PrivacyPolicyPanel = RootOf(p.frame);
    w.agreement->ClosePrivacyBtn = p.frame.close;
    w.privacy->privacyPolicyPanel = RootOf(p.frame);
    w.privacy->privacyPolicyText = p.text;
    w.privacy->closePrivacyButton = p.frame.close;
}

void BuildTermsPanel(StartWidgets& w) {
    PolicyPanel p = BuildPolicyPanel(w.canvas, "TermsOfServicePanel", "TERMS_TITLE", nullptr, "OkButton",
                                     "ui_button_blue", "TERMS_CLOSE");
    // The big button under the text closes the panel as the cross does.
    p.button->onClick.AddListener(p.frame.close, &Button::Press);
    w.agreement->TermsOfServicePanel = RootOf(p.frame);
    w.agreement->CloseTermsBtn = p.frame.close;
    w.privacy->termsOfServicePanel = RootOf(p.frame);
    w.privacy->termsOfServiceText = p.text;
    w.privacy->closeTermsButton = p.frame.close;
}

void BuildWarningPopup(StartWidgets& w) {
    constexpr float kWidth = 600, kHeight = 440;
    widgets::DialogFrame f = Modal("WarningPopup", w.canvas, 420, kWidth, kHeight, "WARNING_TITLE");
    // The question has two answers and no third way out.
    f.close->gameObject()->SetActive(false);
    const float bodyWidth = kWidth - 2 * style::kPadding;
    Text* text = Paragraph("Text", f.body->transform(), "WARNING_TEXT", style::kBody, style::kTextLight);
    PlaceIn(text->gameObject(), 20, 30, bodyWidth - 40, 160);
    Button* disagree = KeyButton("DisagreeButton", f.body->transform(), "ui_button_gray", "WARNING_DISAGREE", 34).button;
    PlaceIn(disagree->gameObject(), 10, 220, 250, 104);
    Button* agree = KeyButton("AgreeButton", f.body->transform(), "ui_button_green", "WARNING_AGREE", 34).button;
    PlaceIn(agree->gameObject(), bodyWidth - 260, 220, 250, 104);

    w.agreement->WarningPopup = RootOf(f);
    w.agreement->WarningAgreeBtn = agree;
    w.agreement->WarningDisagreeBtn = disagree;
    w.privacy->warningPopup = RootOf(f);
    w.privacy->warningText = text;
    // The interface only hides the popup on a disagree; agreeing is the controller's alone (its
    // check needs the popup still shown).
    w.privacy->disagreeButton = disagree;
    RootOf(f)->SetActive(false);
}

// Over the lower half of the screen, where the start button and the consent row were: the
// loading text, the bar and a tip, on a dark card.
void BuildLoadingPanel(StartWidgets& w) {
    GameObject* panel = UIFactory::CreateObject("LoadingPanel", w.canvas);
    widgets::Fill(panel);
    widgets::Backdrop(panel->transform())->color = Color(0.03f, 0.02f, 0.08f, 0.35f);
    Image* card = widgets::Panel("Card", panel->transform(), "ui_panel");
    PlaceCentred(card->gameObject(), 850, 660, 290);
    Text* label = KeyLabel("LoadingText", card->transform(), "LOADING_TEXT", 38, style::kTextLight);
    PlaceIn(label->gameObject(), 0, 34, 660, 56);
    Image* track = widgets::Panel("Bar", card->transform(), "ui_bar_bg");
    PlaceIn(track->gameObject(), 50, 112, 560, 46);
    Image* fill = widgets::Picture("Fill", track->transform(), "start_loading_fill");
    widgets::Fill(fill->gameObject(), 8.f);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.f;
    Text* tip = Paragraph("Tip", card->transform(), "LOADING_TIP", style::kSmall, style::kTextSoft);
    PlaceIn(tip->gameObject(), 40, 180, 580, 80);
    panel->SetActive(false);
    w.loadingPanel = panel;
    w.loadingFill = fill;
}

// The screen's notice, on a layer of its own over everything (the sidebar's popup included).
NotifyView* BuildNotice() {
    Canvas* layer = UIFactory::CreateCanvas("NoticeLayer", AddSidebarPanel::kDefaultSortingOrder + 10);
    GameObject* go = UIFactory::CreateObject("NotifyView", layer->transform());
    widgets::Fill(go);
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    group->SetVisible(false);
    auto* notice = go->AddComponent<NotifyView>();
    notice->canvasGroup = group;
    BuildNotifyView(*notice, *go->transform());
    return notice;
}

// The notice shows the text of `key`.
std::function<void()> Notice(NotifyView* notice, const char* key) {
    return [view = engine::Ref<NotifyView>(notice), key] {
        if (!view) return;
        if (view->contentTxt) view->contentTxt->text = engine::LocalizationManager::GetText(key);
        view->ShowView();
    };
}

// The sidebar invitation: its button in the top-right corner, its popup a layer of its own.
void BuildSidebar(Transform* canvas, NotifyView* notice) {
    Button* opener = BuildSidebarButton(canvas, 600, 24);
    AddSidebarPanel* panel = BuildSidebarPanel(nullptr);
    panel->addSidebarButton = opener;
    panel->onActionUnavailable = Notice(notice, "NOTICE_SIDEBAR_UNAVAILABLE");
}

// Every button of the screen clicks as it is pressed (the sidebar panel plays its own).
void AddClickSounds(Transform* root) {
    std::vector<Button*> buttons;
    root->gameObject()->GetComponentsInChildren<Button>(buttons, true);
    for (Button* button : buttons)
        button->onClick.AddListener([] {
            if (AudioManager* audio = AudioManager::instance) audio->PlaySound(Audio::Button);
        });
}

// Texts are set from the table as the widgets are made: load it and choose Chinese first.
void PrepareTexts() {
    engine::LocalizationManager::TryLoad(AssetsDir() / "text" / "Localization.csv");
    engine::LocalizationManager::SetCurrentLanguage(LanguageName(SupportedLanguages::ChineseSimplified));
}

}  // namespace

void BuildStartScene(engine::Scene& /*scene*/) {
    PrepareTexts();
    // Music and clicks from the first screen on; the audio manager stays for the battle.
    BuildAudio();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");

    // The older controller comes first: it hides the panels on its first frame, before the
    // start screen's controller decides which one to show. The interface controller comes next:
    // its first frame hides the panels too.
    engine::CreateGameObject("KestrelPrivacyPolicyManager")->AddComponent<Kestrel::UI::PrivacyPolicyManager>();
    StartWidgets w;
    w.canvas = canvas->transform();
    w.privacy = engine::CreateGameObject("PrivacyPolicyManager")->AddComponent<LMSDK::PrivacyPolicyManager>();
    w.agreement = engine::CreateGameObject("GameStartAgreement")->AddComponent<GameStartAgreement>();

    BuildBackdrop(w.canvas);
    BuildTitle(w.canvas);
    BuildStartButton(w);
    w.toggleArea = BuildToggleArea(w);
    BuildFooter(w.canvas);
    NotifyView* notice = BuildNotice();
    BuildSidebar(w.canvas, notice);
    w.agreement->onSignInFailed = Notice(notice, "NOTICE_SIGN_IN_FAILED");
    BuildPrivacyPanel(w);
    BuildTermsPanel(w);
    BuildWarningPopup(w);
    BuildLoadingPanel(w);

    AddClickSounds(w.canvas);

    auto* pulse = w.agreement->StartGameButton->GetComponent<StartGameButtonPulse>();
    pulse->loadingPanel = w.loadingPanel;
    pulse->progressFill = w.loadingFill;
    w.privacy->loadingPanel = w.loadingPanel;

    ChineseFontManager* fonts = ChineseFontManager::Instance();
    fonts->ApplyChineseFontToAll();
}

void RegisterStartScene() {
    engine::SceneManager::RegisterScene(kStartSceneName, BuildStartScene);
    using json = engine::DumpRegistry::json;
    engine::DumpRegistry::Instance().Add("start", []() -> json {
        if (!engine::Engine::Current()) return json();
        const GameStartAgreement* agreement = engine::FindObjectOfType<GameStartAgreement>(true);
        if (!agreement) return json();
        auto shown = [](const engine::GameObject* go) { return go && go->activeInHierarchy(); };
        const auto* pulse =
            agreement->StartGameButton ? agreement->StartGameButton->GetComponent<StartGameButtonPulse>() : nullptr;
        json out = json::object();
        out["consent"] = agreement->HasAgreed();
        out["toggle"] = agreement->PrivacyToggle && agreement->PrivacyToggle->isOn();
        out["signingIn"] = agreement->isLoggingIn();
        out["entering"] = agreement->isEntering();
        out["loading"] = pulse && pulse->isLoadingNow();
        out["loadingFill"] = engine::DumpRegistry::Float(pulse ? pulse->fill() : 0.f);
        out["privacyPanel"] = shown(agreement->PrivacyPolicyPanel.get());
        out["termsPanel"] = shown(agreement->TermsOfServicePanel.get());
        out["warningPopup"] = shown(agreement->WarningPopup.get());
        const auto* panel = engine::FindObjectOfType<AddSidebarPanel>(true);
        out["sidebarPanel"] = panel && panel->IsPanelOpen();
        return out;
    });
}

}  // namespace game
