// The sidebar invitation of the scenes: a corner button and its popup. The start screen's popup
// is a layer of its own; the home screen's sits in the battle scene's canvas.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIGeometry.h"
#include "game/platform/sidebar/AddSidebarPanel.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/HomeView.h"
#include "game/ui/StoreView.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewAccess.h"
#include "game/ui/widgets/DialogFrame.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::ui::Button;
using widgets::PlaceIn;

Button* BuildSidebarButton(Transform* parent, float left, float top) {
    Button* button = widgets::IconButton("AddSidebarButton", parent, "ui_button_blue", "start_sidebar", 64.f);
    PlaceIn(button->gameObject(), left, top, 100.f, 100.f);
    engine::ui::Text* label = widgets::Label("Label", button->transform(), style::kSmall, style::kTextLight);
    PlaceIn(label->gameObject(), -10.f, 100.f, 120.f, 34.f);
    SetLangLabel(label, "SIDEBAR_BUTTON");
    return button;
}

AddSidebarPanel* BuildSidebarPanel(Transform* parent) {
    constexpr float kWidth = 580.f, kHeight = 470.f;
    GameObject* root = engine::ui::UIFactory::CreateObject("SidebarPanel", parent);
    widgets::Fill(root);
    auto* panel = root->AddComponent<AddSidebarPanel>();
    widgets::DialogFrame f = widgets::BuildDialogFrame(root->transform(), 380.f, kWidth, kHeight);
    SetLangLabel(f.title, "SIDEBAR_TITLE");
    const float bodyWidth = kWidth - 2.f * style::kPadding;
    PlaceIn(widgets::Picture("Icon", f.body->transform(), "start_sidebar")->gameObject(), (bodyWidth - 110.f) / 2.f,
            20.f, 110.f, 110.f);
    engine::ui::Text* text = widgets::Label("Text", f.body->transform(), style::kBody, style::kTextLight);
    text->enableWordWrapping = true;
    text->lineSpacing = 1.3f;
    PlaceIn(text->gameObject(), 20.f, 140.f, bodyWidth - 40.f, 100.f);
    SetLangLabel(text, "SIDEBAR_TEXT");
    widgets::LabelButton add = widgets::BigButton("AddToSidebarButton", f.body->transform(), "ui_button_green", 34.f);
    SetLangLabel(add.label, "SIDEBAR_ADD");
    PlaceIn(add.button->gameObject(), (bodyWidth - 320.f) / 2.f, 260.f, 320.f, 104.f);
    panel->addToSidebarButton = add.button;
    panel->closeSidebarButton = f.close;
    root->SetActive(false);
    return panel;
}

void BuildHomeSidebar(UIManager* ui, Transform* canvas) {
    // Across from the boost button. The button is a platform edition's: the store hides it.
    Button* button = BuildSidebarButton(ui->homeView->transform(), 20.f, 360.f);
    // The panel binds its opener itself, as on the start screen.
    AddSidebarPanel* panel = BuildSidebarPanel(canvas);
    panel->addSidebarButton = button;
    panel->onActionUnavailable = [] { ShowNotice("NOTICE_SIDEBAR_UNAVAILABLE"); };
    ui->storeView->lumoButtons.emplace_back(button->gameObject());
}

}  // namespace game
